#include "report/TextReport.h"

#include "base/AtomicFile.h"
#include "report/Cp1251.h"

namespace lumenor {

bool ReportOptionsAccepted(UserInterface& ui, const ReportOptions& o) {
    bool anyEvent = false;
    for (const bool checked : o.EventChecked) anyEvent = anyEvent || checked;
    const struct {
        bool Wrong;
        const char* Message;
    } checks[] = {
        {o.Slices && DateOf(o.SliceTo) < DateOf(o.SliceFrom), SliceRangeReversedMessage},
        {anyEvent && DateOf(o.EventTo) < DateOf(o.EventFrom), EventRangeReversedMessage},
    };
    for (const auto& check : checks)
        if (check.Wrong) {
            ui.ShowError(check.Message);
            return false;
        }
    return true;
}

std::string ReportFileBytes(const ReportLines& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += Utf8ToCp1251(line) + "\r\n";
    return bytes;
}

bool SaveTextReport(Session& s, const ReportOptions& o, const std::string& fileName) {
    if (!ReportOptionsAccepted(s.Ui, o)) return false;
    ReportLines lines;
    // The report text lives only in memory until the meter has been closed after the last step.
    const bool read =
        s.RunOperation([&](OperationContext& c) { return ReadReport(c, o, lines) ? StepsEnd::Close : StepsEnd::Failed; });
    if (!read) return false;
    if (!WriteFileAtomically(fileName, ReportFileBytes(lines))) {
        s.Ui.ShowError(ReportNotWrittenMessage);
        return false;
    }
    s.Ui.ShowInfo(ReportSavedMessage);
    return true;
}

}  // namespace lumenor
