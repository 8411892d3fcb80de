#pragma once
// Whether the report's file can be written, asked before the read-out so that a folder that
// refuses it costs the user seconds rather than a whole read-out (ReportFolder*.cpp).
#include <string>

namespace lumenor {

// Creates a uniquely named file exclusively in the folder of fileName and removes it again; an
// existing file of that name is left as it is. Empty when it can be written, else the reason in
// words.
std::string ReportFileUnwritableReason(const std::string& fileName);

// The reason for an error number of the file system, in the program's language where it has one.
std::string FileErrorText(int error);

// The platform half: creates and removes one uniquely named file in the folder (UTF-8). 0 when
// that worked, else an error number of <cerrno>.
int ProbeFolder(const std::string& folder);

}  // namespace lumenor
