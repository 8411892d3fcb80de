#include "BatchCli.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>

#include "Arguments.h"
#include "Cli.h"
#include "CsvWriter.h"
#include "base/HeldFolder.h"
#include "batch/BatchRunner.h"
#include "batch/MeterFailureText.h"
#include "batch/MeterReports.h"
#include "batch/SerialList.h"
#include "report/TextReport.h"

namespace lumenor::cli {
namespace {

constexpr const char* BatchCommands[] = {"check", "params", "readings", "archive", "events", "report", "round"};
// Commands whose output is label TAB value lines; as CSV each line is one row.
constexpr const char* LineCommands[] = {"check", "params", "readings"};

bool IsOneOf(const std::string& name, std::span<const char* const> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// True for digits, one dot and digits, as in "12.5". Whole numbers, signed values and dates such
// as 01.02.2013 are not matched, so WriteLines leaves them as they are.
bool IsDecimal(const std::string& text) {
    const auto dot = text.find('.');
    const auto digits = [&](std::size_t from, std::size_t to) {
        return to > from && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                                        text.begin() + static_cast<std::ptrdiff_t>(to), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    return dot != std::string::npos && digits(0, dot) && digits(dot + 1, text.size());
}

// Each line's cells (field, value, and the winter cell of the summer/winter rows) as one row.
void WriteLines(const std::string& text, CsvWriter& csv) {
    csv.Header({"field", "value", "value2"});
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Three cells are made in advance, so a short line still gives a row as wide as the
        // header; anything after a third TAB is dropped.
        std::vector<std::string> cells(3);
        std::size_t start = 0;
        for (std::string& cell : cells) {
            if (start > line.size()) break;
            // Without another TAB the cell runs to the end of the line. For "A", TAB, "5" the size
            // is 3: the first cell ends at 1, the second runs from 2 to 3, start becomes 4 and the
            // loop stops with the third cell empty.
            const std::size_t tab = std::min(line.find('\t', start), line.size());
            cell = line.substr(start, tab - start);
            if (IsDecimal(cell)) cell = csv.Number(cell);
            start = tab + 1;
        }
        csv.Row(cells);
    }
}

// "SERIAL (reason), ...": a meter without a result was never tried.
std::string NotReadText(const std::vector<std::uint32_t>& serials, const std::map<std::uint32_t, std::string>& why) {
    std::string text;
    for (const std::uint32_t serial : serials) {
        const auto it = why.find(serial);
        text += (text.empty() ? "" : ", ") + std::to_string(serial) + " (" +
                StatusInSentence(it == why.end() ? std::string(NotTriedStatus) : it->second) + ")";
    }
    return text;
}

// report with --serials: its options and the folder, refused before the round (status 2) or held
// for it; 0 when ready.
int PrepareReports(CommandContext& c, ReportOptions& options, HeldFolder& folder) {
    if (std::string error; !ParseReportOptions(c.args, options, error)) return RefuseArgument(c, error);
    if (!ReportOptionsAccepted(c.ui, options)) return ExitRefused;
    if (const std::string why = PrepareReportFolder(c.args[0], folder); !why.empty()) return RefuseArgument(c, why);
    return 0;
}

constexpr char StandardInputList[] = "@-";

MeterList ReadList(const std::string& list, std::istream& in, std::string& error) {
    if (list == StandardInputList) return ReadMeterListStream(in, error);
    if (list.starts_with("@")) return ReadMeterListFile(list.substr(1), error);
    return {ParseSerialList(list, error), {}};
}

bool Repeated(const GlobalOptions& o, const char* option) {
    return std::find(o.Repeated.begin(), o.Repeated.end(), option) != o.Repeated.end();
}

}  // namespace

bool PrepareSerialsRun(GlobalOptions& o, const CliCommand& command, std::istream& in, SerialsRun& run,
                       std::string& error) {
    if (!IsOneOf(command.Name, BatchCommands))
        error = "--serials works with check, params, readings, archive, events, report and round only";
    else if (Repeated(o, "--serials"))
        error = "--serials is given more than once; give one list";
    else if (*o.Serials == StandardInputList && !o.FromInput.empty())
        error = "--serials @- and a password from standard input (-) cannot share it";
    else if (o.Serial || o.System)
        error = "--serials excludes --serial and --system";
    else if (!TakeCsvOption(o.Arguments, run.Csv))
        error = "--csv takes no value but excel";
    else if (run.Csv && command.Name == std::string("report"))
        error = "report with --serials writes one file per meter; --csv does not apply";
    else
        run.Meters = ReadList(*o.Serials, in, error);
    return error.empty();
}

int RunOnSerials(CommandContext& c, const CliCommand& command, const SerialsRun& run) {
    if (command.Name == std::string("round")) return RunRound(c, run);
    const bool report = command.Name == std::string("report");
    ReportOptions reportOptions;
    HeldFolder folder;
    if (const int refused = report ? PrepareReports(c, reportOptions, folder) : 0) return refused;
    const MeterOperation reports = report ? ReportRoundOperation(reportOptions, folder, c.args[0]) : MeterOperation();
    std::optional<CsvWriter> csv;
    if (run.Csv) csv.emplace(c.out, *run.Csv).LeadColumn("serial");

    std::map<std::uint32_t, std::string> why;
    BatchEvents events;
    events.Starting = [&](std::size_t i, std::size_t n, std::uint32_t serial) {
        c.ui.Progress("meter " + std::to_string(i + 1) + " of " + std::to_string(n) + ": " + std::to_string(serial));
        c.ui.SetSubject(std::to_string(serial));
        if (csv) csv->Lead(std::to_string(serial));
    };
    events.Finished = [&](const MeterResult& r) {
        c.ui.SetSubject({});
        if (!r.Read) why[r.Serial] = MeterStatusText(r);
    };
    // A meter's lines are held until its command ends: a command that refuses its arguments (the
    // same for every meter) then leaves standard output empty.
    // A command's exit status with how its operation ended: a command that failed on its own after
    // the operation (a file it could not write) has failed its meter.
    const auto runCommand = [&](CommandContext& meter) {
        if (report) return reports(meter.session);
        OperationResult ended;
        meter.ended = &ended;
        const int status = command.Run(meter);
        if (status == ExitOk) return OperationResult::Ok();
        // No operation told how it ended: the command refused its arguments, or failed on its own.
        if (ended.End == OperationEnd::Done)
            return status == ExitRefused ? OperationResult::RefusedField({}) : OperationResult::FailedWith();
        return ended;
    };
    const auto operation = [&](Session& s) {
        const std::uint32_t serial = s.Target->Address;
        std::ostringstream lines;
        CommandContext meter{c.session, c.ui, lines, c.args, c.options, c.input, csv ? &*csv : nullptr};
        OperationResult ended = runCommand(meter);
        if (ended.End == OperationEnd::Refused) return ended;
        if (!csv) c.out << "meter\t" << serial << "\n" << lines.str();
        else if (IsOneOf(command.Name, LineCommands)) WriteLines(lines.str(), *csv);
        return ended;
    };
    const BatchOutcome outcome = RunBatch(c.session, run.Meters, operation, events);
    c.ui.SetSubject({});  // a meter refused ends the run before its end is told
    return SummarizeRun(c, outcome, why);
}

int SummarizeRun(CommandContext& c, const BatchOutcome& outcome, const std::map<std::uint32_t, std::string>& why) {
    if (outcome.Refused) return ExitRefused;
    c.out.flush();
    c.ui.ShowInfo(std::to_string(outcome.ReadCount()) + " of " + std::to_string(outcome.Total) + " meters read");
    if (outcome.NotRead.empty()) return ExitOk;
    c.ui.ShowInfo("not read: " + NotReadText(outcome.NotRead, why));
    return ExitFailed;
}

}  // namespace lumenor::cli
