// archive and events: the archive and event-log pages, one line per list row, or as CSV.
#include <algorithm>
#include <iterator>
#include <ostream>

#include "Arguments.h"
#include "Cli.h"
#include "CliCommands.h"
#include "pages/ArchivePage.h"
#include "pages/EventLogPage.h"

namespace lumenor::cli {
namespace {

constexpr char CsvOption[] = "--csv";
constexpr const char* PeriodWords[] = {"year", "month", "week", "day"};  // in the page's order

// Takes --csv out of the arguments wherever it stands.
bool TakeCsv(std::vector<std::string>& args) {
    const auto it = std::find(args.begin(), args.end(), CsvOption);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

void PrintLine(std::ostream& out, const std::vector<std::string>& fields, char separator) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        out << (i ? std::string(1, separator) : std::string()) << (separator == ',' ? CsvField(fields[i]) : fields[i]);
    out << "\n";
}

std::string WithoutLeadingBlank(const std::string& s) { return !s.empty() && s.front() == ' ' ? s.substr(1) : s; }

void PrintArchive(std::ostream& out, const std::vector<ArchiveRow>& rows, bool csv) {
    if (!csv) {
        for (const ArchiveRow& row : rows) PrintLine(out, ArchiveRowTexts(row), '\t');
        return;
    }
    PrintLine(out, {"Тип", "Дата", "Время", "Т1", "Т2", "Т3", "Т4", "Т5", "Т6", "Т7", "Т8", "Сумма"}, ',');
    for (const ArchiveRow& row : rows) {
        std::vector<std::string> fields{ArchiveCellText(row, ArchiveColumn::Type), ArchiveIsoDate(row),
                                        ArchiveCellText(row, ArchiveColumn::Time)};
        for (int c = static_cast<int>(ArchiveColumn::T1); c <= static_cast<int>(ArchiveColumn::Sum); ++c)
            fields.push_back(ArchiveValueText(row, static_cast<ArchiveColumn>(c)));
        PrintLine(out, fields, ',');
    }
}

int Archive(CommandContext& c) {
    std::vector<std::string> args = c.args;
    const bool csv = TakeCsv(args);
    const auto day = args.size() == 1 ? ParseDate(args[0]) : std::nullopt;
    if (!day) return RefuseArgument(c, "archive takes DD.MM.YYYY [--csv]");
    if (!ReadArchive(c.session, *day)) return Outcome(c, false);
    PrintArchive(c.out, UpdatePage6Rows(c.session.Records->ArchData), csv);
    return ExitOk;
}

int Events(CommandContext& c) {
    std::vector<std::string> args = c.args;
    const bool csv = TakeCsv(args);
    if (args.size() != 2) return RefuseArgument(c, "events takes TYPE PERIOD [--csv]");
    const TRegistryList& list = c.session.Records->RegistryList;
    int typeIndex = -1;
    for (int i = 0; i < list.Count; ++i)
        if (std::to_string(list.Items[static_cast<std::size_t>(i)].Event) == args[0]) typeIndex = i;
    const auto period = std::find(std::begin(PeriodWords), std::end(PeriodWords), args[1]);
    if (typeIndex < 0 || period == std::end(PeriodWords))
        return RefuseArgument(c, "events takes TYPE 1..14 and PERIOD year, month, week or day");
    if (!ReadEvents(c.session, typeIndex, static_cast<int>(period - std::begin(PeriodWords))))
        return Outcome(c, false);
    const std::vector<EventRow> rows = UpdatePage8Rows(c.session.Records->RegistryData);
    if (csv) PrintLine(c.out, {"Дата и время", "Специфические данные", "Специфич. данные (Hex)"}, ',');
    for (const EventRow& row : rows) {
        if (csv)
            PrintLine(c.out, {EventIsoDate(row), row.Spec, WithoutLeadingBlank(row.SpecHex)}, ',');
        else
            PrintLine(c.out, {row.DateText, row.Spec, row.SpecHex}, '\t');
    }
    return ExitOk;
}

constexpr CliCommand Table[] = {
    {"archive", "archive DD.MM.YYYY [--csv]",
     "\"Архивные данные\" \"Считать данные из счетчика\" with that date for the half-hour slices: the month\n"
     "archive up to the current month, then the 48 slices of the day. One line per list row, the visible\n"
     "columns TAB-separated (type, date, time, Т1 ... Т8, sum). --csv: the same rows as comma-separated\n"
     "values under a header line, dates as ISO 8601 and absent values empty.",
     1, 2, Archive},
    {"events", "events TYPE PERIOD [--csv]",
     "\"Журнал событий\": event type 1..14 over the PERIOD year, month, week or day back from now, newest\n"
     "first. One line per list row: date and time TAB specific text TAB hex text. --csv: the same rows as\n"
     "comma-separated values under a header line, times as ISO 8601.",
     2, 3, Events},
};

}  // namespace

std::span<const CliCommand> ArchiveCommands() { return Table; }

}  // namespace lumenor::cli
