#pragma once
// Whether the report's file can be written, asked before the read-out so that a folder that
// refuses it costs the user seconds rather than a whole read-out.
#include <string>

namespace lumenor {

class HeldFolder;

// Creates a uniquely named file exclusively in the folder of fileName and removes it again; an
// existing file of that name is left as it is. Empty when it can be written, else the reason in
// words.
std::string ReportFileUnwritableReason(const std::string& fileName);
// The same for the file called name inside a folder held open.
std::string ReportFileUnwritableReason(const HeldFolder& folder, const std::string& name);

// The reason for an error number of the file system, in the program's language where it has one.
std::string FileErrorText(int error);

}  // namespace lumenor
