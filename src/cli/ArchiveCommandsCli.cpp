// archive and events: the archive and event-log pages, one line per list row, or as CSV.
#include <algorithm>
#include <iterator>
#include <ostream>

#include "Arguments.h"
#include "Cli.h"
#include "CliCommands.h"
#include "CsvWriter.h"
#include "base/DateTime.h"
#include "pages/ArchivePage.h"
#include "pages/EventLogPage.h"

namespace lumenor::cli {
namespace {

// The position of a word is the period number Events hands to ReadEvents: "year" is 0, "week" is
// 2. Reordering the words would read another period than the one asked for.
constexpr const char* PeriodWords[] = {"year", "month", "week", "day"};  // in the page's order
constexpr char CsvForms[] = "[--csv|--csv=excel]";

void PrintTabbed(std::ostream& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) out << (i ? "\t" : "") << fields[i];
    out << "\n";
}

// Takes off one blank at most, so two leading blanks leave one. The empty test has to come first,
// since front() on an empty string is undefined.
std::string WithoutLeadingBlank(const std::string& s) { return !s.empty() && s.front() == ' ' ? s.substr(1) : s; }

// One ISO 8601 column, as the event rows have: the month of a month row, the start of a slice.
std::string ArchiveIsoDateTime(const ArchiveRow& row) {
    const std::string date = ArchiveIsoDate(row);
    // Only a Day row gets a time: the slice at half past midnight on 5 March 2013 becomes
    // 2013-03-05T00:30:00, while other rows keep what ArchiveIsoDate gives, with no "T" part.
    return row.Type == ArchiveRow::Day ? date + "T" + FormatDateTime("hh:nn:ss", row.Time) : date;
}

// Header and rows must stay equally wide: the type, the date and the nine value columns from T1 to
// Sum make the eleven names of the header. A column added to one side has to be added to the
// other.
void WriteArchive(CsvWriter& writer, const std::vector<ArchiveRow>& rows) {
    writer.Header({"Тип", "Дата и время", "Т1", "Т2", "Т3", "Т4", "Т5", "Т6", "Т7", "Т8", "Сумма"});
    for (const ArchiveRow& row : rows) {
        std::vector<std::string> fields{ArchiveCellText(row, ArchiveColumn::Type), ArchiveIsoDateTime(row)};
        // Walks the enumerators by number, so T1 to Sum must stay consecutive and in the header's
        // order. Each text goes through writer.Number, which gives it the decimal separator of the
        // chosen CSV style.
        for (int c = static_cast<int>(ArchiveColumn::T1); c <= static_cast<int>(ArchiveColumn::Sum); ++c)
            fields.push_back(writer.Number(ArchiveValueText(row, static_cast<ArchiveColumn>(c))));
        writer.Row(fields);
    }
}

void WriteEvents(CsvWriter& writer, const std::vector<EventRow>& rows) {
    writer.Header({"Дата и время", "Специфические данные", "Специфич. данные (Hex)"});
    // The blank in front of the hex text is dropped for CSV only; EventTexts leaves it in the
    // TAB-separated lines.
    for (const EventRow& row : rows) writer.Row({EventIsoDate(row), row.Spec, WithoutLeadingBlank(row.SpecHex)});
}

std::vector<std::string> EventTexts(const EventRow& row) { return {row.DateText, row.Spec, row.SpecHex}; }

// TAB-separated lines, the command's own CSV table, or the table of many meters the rows join.
template <typename Row, typename Texts, typename Write>
void Print(CommandContext& c, const std::vector<Row>& rows, std::optional<CsvStyle> csv, Texts texts, Write write) {
    // The shared writer of a run over many meters comes first. RunOnSerials has already taken the
    // CSV option out of the arguments by then, so csv is empty here, and without this test the
    // rows would be printed as TAB lines into a buffer that is not used for these commands.
    if (c.csv) return write(*c.csv, rows);
    if (!csv) {
        for (const Row& row : rows) PrintTabbed(c.out, texts(row));
        return;
    }
    CsvWriter writer(c.out, *csv);
    write(writer, rows);
}

int Archive(CommandContext& c) {
    std::vector<std::string> args = c.args;
    std::optional<CsvStyle> csv;
    const bool csvKnown = TakeCsvOption(args, csv);
    const auto day = csvKnown && args.size() == 1 ? ParseDate(args[0]) : std::nullopt;
    if (!day) return RefuseArgument(c, std::string("archive takes DD.MM.YYYY ") + CsvForms);
    if (const OperationResult r = ReadArchive(c.session, *day); !r) return Outcome(c, r);
    Print(c, UpdatePage6Rows(c.session.Records->ArchData), csv, ArchiveRowTexts, WriteArchive);
    return ExitOk;
}

int Events(CommandContext& c) {
    std::vector<std::string> args = c.args;
    std::optional<CsvStyle> csv;
    if (!TakeCsvOption(args, csv) || args.size() != 2)
        return RefuseArgument(c, std::string("events takes TYPE PERIOD ") + CsvForms);
    const TRegistryList& list = c.session.Records->RegistryList;
    int typeIndex = -1;
    for (int i = 0; i < list.Count; ++i)
        if (std::to_string(list.Items[static_cast<std::size_t>(i)].Event) == args[0]) typeIndex = i;
    const auto period = std::find(std::begin(PeriodWords), std::end(PeriodWords), args[1]);
    if (typeIndex < 0 || period == std::end(PeriodWords))
        return RefuseArgument(c, "events takes TYPE 1..14 and PERIOD year, month, week or day");
    if (const OperationResult r = ReadEvents(c.session, typeIndex, static_cast<int>(period - std::begin(PeriodWords))); !r) return Outcome(c, r);
    Print(c, UpdatePage8Rows(c.session.Records->RegistryData), csv, EventTexts, WriteEvents);
    return ExitOk;
}

// The two numbers are the fewest and most arguments RunCli accepts, counted with the CSV option
// when it is still among them: archive takes a date and perhaps --csv, hence 1 and 2. With
// --serials the option has been removed before the count.
constexpr CliCommand Table[] = {
    {"archive", "archive DD.MM.YYYY [--csv|--csv=excel]",
     "\"Архивные данные\" \"Считать данные из счетчика\" with that date for the half-hour slices: the month\n"
     "archive up to the current month, then the 48 slices of the day. One line per list row, the visible\n"
     "columns TAB-separated (type, date, time, Т1 ... Т8, sum). --csv: the rows as RFC 4180 values\n"
     "(UTF-8, comma, decimal point) under a header line, date and time in one ISO 8601 column (a month\n"
     "row its month, 2013-03; a slice its start, 2013-03-05T00:30:00) and absent values empty.\n"
     "--csv=excel: the same rows for a spreadsheet on a Russian desktop: a UTF-8 byte-order mark, \";\"\n"
     "between fields and \",\" as the decimal separator.",
     1, 2, Archive},
    {"events", "events TYPE PERIOD [--csv|--csv=excel]",
     "\"Журнал событий\": event type 1..14 over the PERIOD year, month, week or day back from now, newest\n"
     "first. One line per list row: date and time TAB specific text TAB hex text. --csv: the rows as\n"
     "RFC 4180 values (UTF-8, comma) under a header line, times as ISO 8601. --csv=excel: the same rows\n"
     "for a spreadsheet on a Russian desktop: a UTF-8 byte-order mark and \";\" between fields.",
     2, 3, Events},
};

}  // namespace

// The span points into the static Table, so it stays valid for the whole run and callers may keep
// pointers to its entries.
std::span<const CliCommand> ArchiveCommands() { return Table; }

}  // namespace lumenor::cli
