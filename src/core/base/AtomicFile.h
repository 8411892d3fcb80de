#pragma once
// Files that are replaced whole (the settings file, templates, reports): written to a new file in
// the same folder and renamed over the old one, so a reader sees the old file or the new one.
#include <functional>
#include <string>
#include <string_view>

namespace lumenor {

// Who may read a written file: the umask's choice, or its owner only (files that carry passwords).
enum class FileAccess { Default, OwnerOnly };

// Writes text to fileName through a temporary file in the same folder and a rename; a file of that
// name stays as it was unless the whole text was written. The temporary file gets a name of its own
// and is created exclusively, never through a link someone put there, with its final access from
// the start. False when the file could not be written; no temporary file is left then.
bool WriteFileAtomically(const std::string& fileName, std::string_view text, FileAccess access = FileAccess::Default);

// Gives the next name to try for the temporary file of fileName.
using TempNameSource = std::function<std::string(const std::string& fileName)>;
// fileName + "." + twelve random letters and digits + ".tmp~".
std::string RandomTempName(const std::string& fileName);
// As above with the temporary names taken from names (tests put files in their way).
bool WriteFileAtomically(const std::string& fileName, std::string_view text, FileAccess access,
                         const TempNameSource& names);

}  // namespace lumenor
