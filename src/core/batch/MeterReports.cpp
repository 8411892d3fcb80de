#include "batch/MeterReports.h"

#include <filesystem>

#include "base/FilePath.h"
#include "base/PrintableText.h"
#include "report/ReportFolder.h"

namespace lumenor {
namespace {

namespace fs = std::filesystem;

// "out/" names the folder itself, not what a link called out points to.
fs::path WithoutTrailingSeparator(fs::path path) {
    while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

std::string Refused(const std::string& folder, const std::string& why) {
    return "Папка отчетов \"" + PrintableText(folder) + "\": " + why;
}

}  // namespace

std::string PrepareReportFolder(const std::string& folder) {
    const fs::path path = WithoutTrailingSeparator(FilePath(folder));
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::is_symlink(status)) return Refused(folder, "на ее месте символическая ссылка");
    if (fs::is_directory(status)) return {};
    if (fs::exists(status)) return Refused(folder, "на ее месте файл");
    if (!fs::create_directories(path, ec) && ec) return Refused(folder, "не удалось создать: " + FileErrorText(ec.value()));
    return {};
}

std::string MeterReportFile(const std::string& folder, std::uint32_t serial) {
    const fs::path file = FilePath(folder) / (std::to_string(serial) + ".txt");
    const std::u8string text = file.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace lumenor
