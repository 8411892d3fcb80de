#pragma once
// The text reports of many meters: one file per meter, named by its serial number, in one folder.
#include <cstdint>
#include <string>

namespace lumenor {

// Makes folder ready to take the reports: created when it is missing. Empty when it is ready, else
// the reason in words; a file or a symbolic link in its place is refused, so reports never land
// where a link planted there points.
std::string PrepareReportFolder(const std::string& folder);

// folder/SERIAL.txt
std::string MeterReportFile(const std::string& folder, std::uint32_t serial);

}  // namespace lumenor
