#pragma once
// Files that are replaced whole (the settings file, templates, reports): written to a new file in
// the same folder and renamed over the old one, so a reader sees the old file or the new one.
#include <functional>
#include <string>
#include <string_view>

namespace lumenor {

class HeldFolder;

// Who may read a written file: the umask's choice, or its owner only (files that carry passwords).
enum class FileAccess { Default, OwnerOnly };

// Writes text to fileName through a temporary file in the same folder and a rename; a file of that
// name stays as it was unless the whole text was written. The temporary file gets a name of its own
// and is created exclusively, never through a link someone put there, with its final access from
// the start. False when the file could not be written; no temporary file is left then.
bool WriteFileAtomically(const std::string& fileName, std::string_view text, FileAccess access = FileAccess::Default);

// Gives the next name to try for the temporary file of the file called name, in the same folder
// (both without the folder).
using TempNameSource = std::function<std::string(const std::string& name)>;
// name + "." + twelve random letters and digits + ".tmp~".
std::string RandomTempName(const std::string& name);
// As above with the temporary names taken from names (tests put files in their way).
bool WriteFileAtomically(const std::string& fileName, std::string_view text, FileAccess access,
                         const TempNameSource& names);

// As above for the file called name inside a folder held open, wherever the folder's own name
// points meanwhile; the writer by file name opens the file's folder and goes through this one.
bool WriteFileAtomically(const HeldFolder& folder, const std::string& name, std::string_view text,
                         FileAccess access = FileAccess::Default, const TempNameSource& names = RandomTempName);

}  // namespace lumenor
