/*
 * Takes a report from the chosen options to a finished file: the options are checked, the target
 * is tried, the meter is read into lines, and only then are the bytes written. Save runs this
 * sequence and stops at the first stage that fails. Both SaveTextReport forms feed it a ReportFile
 * whose two callables hide whether the target is a full name or a name inside a held folder.
 */
#include "report/TextReport.h"

#include <cerrno>
#include <functional>

#include "base/AtomicFile.h"
#include "report/Cp1251.h"
#include "report/ReportFolder.h"

namespace lumenor {

namespace {

constexpr char ReportOptionsCaption[] = "Сохранить как текст";

// Compares whole days, so a time on 31.12.2099 still passes, while the 0 of an empty field fails.
bool MeterDate(TDateTime t) {
    return DateOf(t) >= EncodeDate(2001, 1, 1) && DateOf(t) <= EncodeDate(2099, 12, 31);
}

// Makes months comparable across years: December of year 13 gives 168, January of year 14 gives
// 169.
int MonthIndex(Byte month, Byte year) { return year * 12 + month; }

// Where the report goes: by the file's name, or by its name inside a folder held open.
struct ReportFile {
    std::function<std::string()> UnwritableReason;
    std::function<bool(std::string_view bytes)> Write;
    // A reference, so the caller's string must outlive the ReportFile; both callers pass their own
    // parameter and finish Save before they return.
    const std::string& Shown;
};

// notWritten is set only when the file is the obstacle; refused options or a failed read-out leave
// it as it came.
OperationResult Save(Session& s, const ReportOptions& o, const ReportFile& file, std::string& notWritten) {
    if (!ReportOptionsAccepted(s.Ui, o)) return OperationResult::RefusedField(ReportOptionsCaption);
    if (const std::string reason = file.UnwritableReason(); !reason.empty()) {
        notWritten = reason;
        s.Ui.ShowError(ReportNotWrittenText(file.Shown, reason));
        return OperationResult::RefusedField(reason);
    }
    ReportLines lines;
    // The report text lives only in memory until the meter has been closed after the last step.
    OperationResult read =
        s.RunOperation([&](OperationContext& c) { return ReadReport(c, o, lines) ? StepsEnd::Close : StepsEnd::Failed; });
    if (!read) return read;
    // Cleared so that an error number left by the read-out is not given as the reason; a failed
    // write that sets none is reported as EIO.
    errno = 0;
    if (!file.Write(ReportFileBytes(lines))) {
        // The folder took a file before the read-out; what changed since is best told by the system.
        notWritten = FileErrorText(errno != 0 ? errno : EIO);
        s.Ui.ShowError(ReportNotWrittenText(file.Shown, notWritten));
        return {OperationEnd::Failed, read.Target, notWritten};
    }
    s.Ui.ShowInfo(ReportSavedMessage);
    return read;
}

}  // namespace

// The first wrong entry ends the check, so one box appears at most. Range checks stand before
// order checks: an empty end date is reported as out of range, not as reversed.
bool ReportOptionsAccepted(UserInterface& ui, const ReportOptions& o) {
    bool anyEvent = false;
    for (const bool checked : o.EventChecked) anyEvent = anyEvent || checked;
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

// The local notWritten is dropped here; the caller finds the reason in the result.
OperationResult SaveTextReport(Session& s, const ReportOptions& o, const std::string& fileName) {
    std::string notWritten;
    const ReportFile file{[&] { return ReportFileUnwritableReason(fileName); },
                          [&](std::string_view bytes) { return WriteFileAtomically(fileName, bytes); }, fileName};
    return Save(s, o, file, notWritten);
}

OperationResult SaveTextReport(Session& s, const ReportOptions& o, const HeldFolder& folder, const std::string& name,
                               const std::string& shown, std::string& notWritten) {
    const ReportFile file{[&] { return ReportFileUnwritableReason(folder, name); },
                          [&](std::string_view bytes) { return WriteFileAtomically(folder, name, bytes); }, shown};
    return Save(s, o, file, notWritten);
}

}  // namespace lumenor
