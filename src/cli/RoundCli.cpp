// round: the window's "Опрос счетчиков..." over the meters of --serials, its table on standard
// output (TAB-separated under the window's captions, or as the window's CSV file), row by row.
#include <map>
#include <optional>
#include <ostream>

#include "Arguments.h"
#include "BatchCli.h"
#include "Cli.h"
#include "batch/MeterFailureText.h"
#include "batch/RoundTable.h"

namespace lumenor::cli {
namespace {

constexpr char RoundUsage[] = "round takes [--month MM.YYYY] [--csv|--csv=excel]";

// --month MM.YYYY: the month-end registers of that month as well.
bool ParseRoundArguments(const std::vector<std::string>& args, RoundChoices& choices) {
    if (args.empty()) return true;
    if (args.size() != 2 || args[0] != "--month") return false;
    const std::optional<TDateTime> first = ParseDate("01." + args[1]);
    DateTimeParts p;
    if (!first || args[1].size() != 7 || !DecodeDateTime(*first, p) || p.year < 2000 || p.year > 2099) return false;
    choices.MonthEnd = true;
    choices.Month = static_cast<Byte>(p.month);
    choices.Year = static_cast<Byte>(p.year - 2000);
    return true;
}

// The table as the window shows it: its captions, then one line per meter.
class RoundPrinter {
public:
    RoundPrinter(std::ostream& out, const std::vector<RoundColumn>& columns, std::optional<CsvStyle> csv)
        : out_(out), columns_(columns) {
        if (csv) {
            csv_.emplace(out, columns, *csv);
            return;
        }
        out_ << "Счетчик\tСтатус";
        for (const RoundColumn& c : columns_) out_ << '\t' << c.Caption;
        out_ << '\n';
    }

    void Print(const RoundRow& row) {
        if (csv_) {
            csv_->Row(row);
        } else {
            out_ << row.Serial << '\t' << row.Status;
            for (const RoundColumn& c : columns_) {
                const auto it = row.Values.find(c.Name);
                out_ << '\t' << (it == row.Values.end() ? std::string() : it->second);
            }
            out_ << '\n';
        }
        out_.flush();  // a round over a line takes a while: each meter as it ends
    }

private:
    std::ostream& out_;
    const std::vector<RoundColumn>& columns_;
    std::optional<RoundCsvWriter> csv_;
};

int RoundWithoutList(CommandContext& c) { return RefuseArgument(c, "round needs --serials LIST"); }

constexpr CliCommand Round[] = {
    {"round", "round [--month MM.YYYY] [--csv|--csv=excel]",
     "With --serials: the window's \"Опрос счетчиков...\" round. Reads each meter's identification, clock and\n"
     "registers by tariff (with --month also the registers at the end of that month) and prints one row per\n"
     "meter with its status, as the window's table; --csv prints the window's CSV file.",
     0, 2, RoundWithoutList},
};

}  // namespace

std::span<const CliCommand> RoundCommands() { return Round; }

int RunRound(CommandContext& c, const SerialsRun& run) {
    RoundChoices choices;
    if (!ParseRoundArguments(c.args, choices)) return RefuseArgument(c, RoundUsage);
    const std::vector<RoundColumn> columns = RoundColumns(choices);
    std::optional<RoundPrinter> printer;
    std::map<std::uint32_t, std::string> why;
    BatchEvents events;
    events.Starting = [&](std::size_t i, std::size_t n, std::uint32_t serial) {
        c.ui.Progress("meter " + std::to_string(i + 1) + " of " + std::to_string(n) + ": " + std::to_string(serial));
        c.ui.SetSubject(std::to_string(serial));
    };
    events.Finished = [&](const MeterResult& r) {
        c.ui.SetSubject({});
        // From the first meter that ended: a round refused before it reached the line prints nothing.
        if (!printer) printer.emplace(c.out, columns, run.Csv);
        if (!r.Read) why[r.Serial] = MeterStatusText(r);
    };
    const BatchOutcome outcome = RunRound(c.session, run.Meters, choices, events, [&](const RoundRow& row) {
        if (printer) printer->Print(row);
    });
    c.ui.SetSubject({});
    return SummarizeRun(c, outcome, why);
}

}  // namespace lumenor::cli
