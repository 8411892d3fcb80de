#include "batch/MeterReports.h"

#include <cerrno>
#include <filesystem>

#include "base/FilePath.h"
#include "base/HeldFolder.h"
#include "base/PrintableText.h"
#include "batch/MeterFailureText.h"
#include "report/ReportFolder.h"
#include "report/TextReport.h"

namespace lumenor {
namespace {

namespace fs = std::filesystem;

// "out/" names the folder itself, not what a link called out points to.
fs::path WithoutTrailingSeparator(fs::path path) {
    while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

std::string Utf8Of(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

std::string Refused(const std::string& folder, const std::string& why) {
    return "Папка отчетов \"" + PrintableText(folder) + "\": " + why;
}

// What stands in the folder's place, when it cannot be opened as one.
std::string NotAFolderReason(const fs::path& path, int error) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::is_symlink(status)) return "на ее месте символическая ссылка";
    if (fs::exists(status) && !fs::is_directory(status)) return "на ее месте файл";
    return FileErrorText(error);
}

std::string KeepingReason(FolderKeeping keeping) {
    switch (keeping) {
        case FolderKeeping::OtherOwner:
            return "ее владелец другой пользователь: он может подменить в ней отчеты";
        case FolderKeeping::OthersWrite:
            return "в нее могут писать другие пользователи, а бита sticky, как у /tmp, у нее нет: они могут "
                   "подменить в ней отчеты";
        case FolderKeeping::Private: break;
    }
    return {};
}

}  // namespace

std::string PrepareReportFolder(const std::string& folder, HeldFolder& held) {
    const fs::path path = WithoutTrailingSeparator(FilePath(folder));
    std::error_code ec;
    const bool created = fs::create_directories(path, ec);
    if (ec && ec.value() != EEXIST) return Refused(folder, NotAFolderReason(path, ec.value()));
    if (const int error = held.Open(Utf8Of(path), FolderOpen::Held))
        return Refused(folder, NotAFolderReason(path, error));
    if (created) held.KeepToOwner();  // a umask that lets the group write is no reason to refuse our own folder
    if (const std::string why = KeepingReason(held.Keeping()); !why.empty()) return Refused(folder, why);
    if (const int error = held.TakesNewFile()) return Refused(folder, FileErrorText(error));
    return {};
}

std::string MeterReportName(std::uint32_t serial) { return std::to_string(serial) + ".txt"; }

std::string MeterReportFile(const std::string& folder, std::uint32_t serial) {
    return Utf8Of(FilePath(folder) / MeterReportName(serial));
}

MeterOperation ReportRoundOperation(const ReportOptions& options, const HeldFolder& held, const std::string& folder) {
    return [options, &held, folder](Session& s) {
        const std::uint32_t serial = s.Target->Address;
        std::string notWritten;
        OperationResult saved =
            SaveTextReport(s, options, held, MeterReportName(serial), MeterReportFile(folder, serial), notWritten);
        // A file that could not be written fails this meter only, whether or not it was read.
        if (!notWritten.empty()) return OperationResult::FailedWith(std::string(ReportNotWrittenStatus) + ": " + notWritten);
        return saved;
    };
}

}  // namespace lumenor
