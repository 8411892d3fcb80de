#pragma once
// The text reports of many meters: one file per meter, named by its serial number, in one folder
// that is opened once and held for the whole round.
#include <cstdint>
#include <string>

#include "batch/BatchRunner.h"
#include "report/ReportOptions.h"

namespace lumenor {

class HeldFolder;

// Makes folder ready to take the reports and holds it open: created when it is missing. Empty when
// it is ready, else the reason in words. Refused: a file or a symbolic link in its place, a folder
// that another user owns or that others may write to (unless it is sticky like /tmp), one that
// does not take a new file.
std::string PrepareReportFolder(const std::string& folder, HeldFolder& held);

// SERIAL.txt, and the same after the folder's name as messages show it.
std::string MeterReportName(std::uint32_t serial);
std::string MeterReportFile(const std::string& folder, std::uint32_t serial);

// The operation for RunBatch: each meter's text report into the held folder (named folder in
// messages). A meter whose report cannot be written, before its read-out or after, fails with
// "Отчет не записан: " and the reason, and the round goes on.
MeterOperation ReportRoundOperation(const ReportOptions& options, const HeldFolder& held, const std::string& folder);

}  // namespace lumenor
