#include "report/ReportFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/FilePath.h"
#include "base/HeldFolder.h"

namespace lumenor {
namespace {

struct ErrorText {
    int Error;
    const char* Text;
};

// The reasons a user can act on; any other falls back to the system's own text.
constexpr ErrorText ErrorTexts[] = {
    {ENOENT, "папка не существует"},
    {ENOTDIR, "в пути есть файл вместо папки"},
    {EACCES, "нет прав на запись в папку"},
    {EPERM, "нет прав на запись в папку"},
    {EROFS, "папка только для чтения"},
    {ENOSPC, "нет места на диске"},
    {EISDIR, "это папка, а не файл"},
    {ENAMETOOLONG, "слишком длинное имя"},
};

// u8string yields char8_t in C++20, so the bytes are copied into a plain std::string.
std::string Utf8Of(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace

std::string FileErrorText(int error) {
    for (const ErrorText& e : ErrorTexts)
        if (e.Error == error) return e.Text;
    return std::strerror(error);
}

std::string ReportFileUnwritableReason(const std::string& fileName) {
    const std::filesystem::path target = FilePath(fileName);
    const std::filesystem::path folderPath = target.parent_path();
    HeldFolder folder;
    if (const int error = folder.Open(folderPath.empty() ? std::string(".") : Utf8Of(folderPath), FolderOpen::AsNamed))
        return FileErrorText(error);
    return ReportFileUnwritableReason(folder, Utf8Of(target.filename()));
}

std::string ReportFileUnwritableReason(const HeldFolder& folder, const std::string& name) {
    if (name.empty() || folder.HoldsFolder(name)) return FileErrorText(EISDIR);
    const int error = folder.TakesNewFile();
    return error == 0 ? std::string() : FileErrorText(error);
}

}  // namespace lumenor
