#pragma once
// A folder opened once, into which files are then written by their names inside it: whatever is
// renamed, removed or linked in its place meanwhile, they go where the folder was when it was
// opened (HeldFolderPosix.cpp, HeldFolderWin32.cpp).
#include <cstdint>
#include <string>
#include <string_view>

#include "base/PathsPlatform.h"

namespace lumenor {

enum class FolderOpen {
    // The folder of one file the user named, looked up as any path is (a link at its name is
    // followed); others may rename it meanwhile.
    AsNamed,
    // A folder that takes files for a while: never through a link (on Windows a reparse point)
    // at its name, and on Windows it cannot be renamed or removed while it is held.
    Held,
};

// Who besides the program's user and the administrator could change what the folder holds.
enum class FolderKeeping {
    Private,
    OtherOwner,   // another user owns it
    OthersWrite,  // its group or everyone may write to it, and it is not sticky like /tmp
};

class HeldFolder {
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // Opens the folder path (UTF-8). 0 when it is held, else an error number of <cerrno> (ENOTDIR
    // for a file, or with FolderOpen::Held a link, in its place).
    int Open(const std::string& path, FolderOpen how);
    bool IsOpen() const { return native_ != -1; }

    // In a folder sticky like /tmp a file can be removed or renamed only by its owner; another
    // user's folder and one that its group or everyone may write to let others swap the files.
    // Private on Windows, where access lists keep users apart.
    FolderKeeping Keeping() const;
    // Takes the write permission of its group and of everyone away (a folder the program has just
    // created, under a umask that would have left them).
    void KeepToOwner() const;
    // Creates and removes one uniquely named file in it: 0 when that worked, else an error number.
    int TakesNewFile() const;

    // What follows works on names inside the folder (no separators).
    // Whether name is a folder (a link to one counts).
    bool HoldsFolder(const std::string& name) const;
    // Creates name only if nothing of that name exists (a link there counts, and is never
    // followed), readable by its owner only when ownerOnly is set and otherwise as the system's
    // default for new files, from the moment it exists; writes text and puts it on the disk, so that
    // a power cut after a rename over another file leaves the old file or the new one. A file it
    // created but could not write whole is removed again (Failed). errno says why it failed.
    NewFile WriteNewFile(const std::string& name, std::string_view text, bool ownerOnly) const;
    // Renames from over to in one step (an existing file of that name is replaced, a link there is
    // replaced, not followed) and puts the change on the disk; false (errno set) when it could not.
    bool RenameOver(const std::string& from, const std::string& to) const;
    // Removes name, leaving errno as it was: a clean-up after a failure whose reason counts.
    void Remove(const std::string& name) const;

private:
    void Close();
    std::string path_;           // Windows writes by path inside the held folder
    std::intptr_t native_ = -1;  // the descriptor, or the handle
};

}  // namespace lumenor
