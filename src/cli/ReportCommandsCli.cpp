// report: the menu's "Сохранить как текст", the dialog's choices given as options.
#include <algorithm>
#include <charconv>

#include "Arguments.h"
#include "Cli.h"
#include "CliCommands.h"
#include "report/TextReport.h"

namespace lumenor::cli {
namespace {

constexpr int FirstYear = 2012, LastYear = 2030;  // the dialog's year lists

bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

// MM.YYYY within the dialog's lists; the year comes back minus 2000.
bool ParseMonth(const std::string& text, Byte& month, Byte& year) {
    const auto dot = text.find('.');
    int m = 0, y = 0;
    if (dot == std::string::npos || !ParseInt(text.substr(0, dot), m) || !ParseInt(text.substr(dot + 1), y)) return false;
    if (m < 1 || m > 12 || y < FirstYear || y > LastYear) return false;
    month = static_cast<Byte>(m), year = static_cast<Byte>(y - 2000);
    return true;
}

bool ParseDates(const std::string& from, const std::string& to, TDateTime& first, TDateTime& last) {
    const auto a = ParseDate(from), b = ParseDate(to);
    if (!a || !b) return false;
    first = *a, last = *b;
    return true;
}

// T,T,...: event types 1..14, each the entry of that number in the event-type list.
bool ParseTypes(const std::string& text, ReportOptions& o) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = std::min(text.find(',', start), text.size());
        int type = 0;
        if (!ParseInt(text.substr(start, comma - start), type) || type < 1 || type > 14) return false;
        o.EventChecked[static_cast<std::size_t>(type - 1)] = true;
        start = comma + 1;
    }
    return true;
}

using Args = std::vector<std::string>;

bool Months(const Args& v, ReportOptions& o) {
    o.Months = true;
    return ParseMonth(v[0], o.FirstMonth, o.FirstYear) && ParseMonth(v[1], o.LastMonth, o.LastYear);
}
bool Slices(const Args& v, ReportOptions& o) {
    o.Slices = true;
    return ParseDates(v[0], v[1], o.SliceFrom, o.SliceTo);
}
bool Events(const Args& v, ReportOptions& o) { return ParseTypes(v[0], o) && ParseDates(v[1], v[2], o.EventFrom, o.EventTo); }

struct ReportOption {
    const char* Name;
    std::size_t Values;
    bool (*Apply)(const Args&, ReportOptions&);
    const char* Form;
};

constexpr ReportOption ReportOptionTable[] = {
    {"--months", 2, Months, "--months MM.YYYY MM.YYYY (years 2012 to 2030)"},
    {"--slices", 2, Slices, "--slices DD.MM.YYYY DD.MM.YYYY"},
    {"--events", 3, Events, "--events T,T,... DD.MM.YYYY DD.MM.YYYY (types 1 to 14)"},
};

int Report(CommandContext& c) {
    ReportOptions o;
    if (std::string error; !ParseReportOptions(c.args, o, error)) return RefuseArgument(c, error);
    return Outcome(c, SaveTextReport(c.session, o, c.args[0]));
}

constexpr CliCommand Table[] = {
    {"report",
     "report FILE [--months MM.YYYY MM.YYYY] [--slices DD.MM.YYYY DD.MM.YYYY] [--events T,T,... DD.MM.YYYY DD.MM.YYYY]",
     "Menu \"Сохранить как текст\": reads everything the program can read from the meter and writes the\n"
     "text report to FILE (code page 1251, CR LF), replacing a file of that name only after a complete\n"
     "read-out. --months adds the month-end archive from the first to the last month, --slices the\n"
     "half-hour slices from 00:00 of the first day on, at most the 100 the slice table holds (a note\n"
     "says when the range held more), --events the event logs of the given types (1 to 14) from 00:00\n"
     "of the first date to 23:59:59 of the second. An option not given leaves its part out. Refused\n"
     "before anything is sent: an end before its start, a date before 01.01.2001 or after 31.12.2099,\n"
     "and a FILE whose folder does not take a new file (tried with a file of its own, removed again).",
     1, 11, Report},
};

}  // namespace

bool ParseReportOptions(const Args& args, ReportOptions& o, std::string& error) {
    o.Months = o.Slices = false;
    for (std::size_t i = 1; i < args.size();) {
        const auto* spec = std::find_if(std::begin(ReportOptionTable), std::end(ReportOptionTable),
                                        [&](const ReportOption& r) { return args[i] == r.Name; });
        if (spec == std::end(ReportOptionTable)) {
            error = "report does not take " + args[i];
            return false;
        }
        const Args values(args.begin() + static_cast<std::ptrdiff_t>(std::min(args.size(), i + 1)),
                          args.begin() + static_cast<std::ptrdiff_t>(std::min(args.size(), i + 1 + spec->Values)));
        if (values.size() != spec->Values || !spec->Apply(values, o)) {
            error = std::string("report takes ") + spec->Form;
            return false;
        }
        i += 1 + spec->Values;
    }
    return true;
}

std::span<const CliCommand> ReportCommands() { return Table; }

}  // namespace lumenor::cli
