#include "service/MonitorFile.h"

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "base/AtomicFile.h"
#include "base/CsvWriter.h"
#include "report/ReportFolder.h"

namespace lumenor {

std::string MonitorText(const MonitorRows& rows) {
    std::string text;
    for (const MonitorRow* row : rows) text += TextLine(*row) + "\n";
    return text;
}

std::string MonitorCsv(const MonitorRows& rows) {
    std::ostringstream out;
    CsvWriter csv(out, CsvStyle::Rfc4180);
    csv.Row(CsvHeader());
    for (const MonitorRow* row : rows) csv.Row(RowCells(*row, RowFormat::Csv));
    return out.str();
}

RowFormat MonitorFileFormat(const std::string& fileName) {
    // Without this check the subtraction below would wrap around for a short name and substr would
    // throw.
    if (fileName.size() < 4) return RowFormat::Text;
    std::string suffix = fileName.substr(fileName.size() - 4);
    // tolower is undefined for negative values, so bytes above 127 must pass as unsigned char.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    return suffix == ".csv" ? RowFormat::Csv : RowFormat::Text;
}

bool SaveMonitorRows(UserInterface& ui, const std::string& fileName, const MonitorRows& rows) {
    const std::string text = MonitorFileFormat(fileName) == RowFormat::Csv ? MonitorCsv(rows) : MonitorText(rows);
    errno = 0;
    // The rows hold the line's bytes, as the exchange log does: the owner's alone, like the log.
    if (WriteFileAtomically(fileName, text, FileAccess::OwnerOnly)) return true;
    ui.ShowError("Не удалось записать файл \"" + fileName + "\": " + FileErrorText(errno != 0 ? errno : EIO) + ".");
    return false;
}

}  // namespace lumenor
