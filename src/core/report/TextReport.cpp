/*
 * Runs the save command from chosen options to finished file. Options and the target folder are
 * checked before the meter is touched, the read-out then collects lines in memory, and only a
 * successful operation lets them be encoded and written. Each stage that fails ends the command,
 * leaving the later ones undone.
 */
#include "report/TextReport.h"

#include <cerrno>

#include "base/AtomicFile.h"
#include "report/Cp1251.h"
#include "report/ReportFolder.h"

namespace lumenor {

namespace {

// Compares whole days, so any time on 31.12.2099 is still accepted; an empty field's 0 is refused.
bool MeterDate(TDateTime t) {
    return DateOf(t) >= EncodeDate(2001, 1, 1) && DateOf(t) <= EncodeDate(2099, 12, 31);
}

// Makes months comparable across years: December 2013 is 13 * 12 + 12 = 168 and January 2014 is
// 169.
int MonthIndex(Byte month, Byte year) { return year * 12 + month; }

}  // namespace

bool ReportOptionsAccepted(UserInterface& ui, const ReportOptions& o) {
    bool anyEvent = false;
    for (const bool checked : o.EventChecked) anyEvent = anyEvent || checked;
    // Each condition includes its part's own switch, so values of an unchosen part cannot block
    // the report.
    const struct {
        bool Wrong;
        const char* Message;
    } checks[] = {
        {o.Months && MonthIndex(o.LastMonth, o.LastYear) < MonthIndex(o.FirstMonth, o.FirstYear),
         MonthRangeReversedMessage},
        {o.Slices && !(MeterDate(o.SliceFrom) && MeterDate(o.SliceTo)), SliceDateOutOfRangeMessage},
        {o.Slices && DateOf(o.SliceTo) < DateOf(o.SliceFrom), SliceRangeReversedMessage},
        {anyEvent && !(MeterDate(o.EventFrom) && MeterDate(o.EventTo)), EventDateOutOfRangeMessage},
        {anyEvent && DateOf(o.EventTo) < DateOf(o.EventFrom), EventRangeReversedMessage},
    };
    // Only the first wrong entry is shown, so the date limits stand before the order of the same
    // dates.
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

std::string ReportNotWrittenText(const std::string& fileName, const std::string& reason) {
    return std::string(ReportNotWrittenMessage) + " \"" + fileName + "\": " + reason + ".";
}

bool SaveTextReport(Session& s, const ReportOptions& o, const std::string& fileName) {
    if (!ReportOptionsAccepted(s.Ui, o)) return false;
    if (const std::string reason = ReportFileUnwritableReason(fileName); !reason.empty()) {
        s.Ui.ShowError(ReportNotWrittenText(fileName, reason));
        return false;
    }
    ReportLines lines;
    // The report text lives only in memory until the meter has been closed after the last step.
    const bool read =
        s.RunOperation([&](OperationContext& c) { return ReadReport(c, o, lines) ? StepsEnd::Close : StepsEnd::Failed; });
    if (!read) return false;
    // Cleared so that an older error number is not reported as this write's; if it stays 0 after a
    // failure, EIO stands in.
    errno = 0;
    if (!WriteFileAtomically(fileName, ReportFileBytes(lines))) {
        // The folder took a file before the read-out; what changed since is best told by the system.
        s.Ui.ShowError(ReportNotWrittenText(fileName, FileErrorText(errno != 0 ? errno : EIO)));
        return false;
    }
    s.Ui.ShowInfo(ReportSavedMessage);
    return true;
}

}  // namespace lumenor
