// params and readings: the two reading pages, printed as the pages show them.
#include <ostream>
#include <string_view>

#include "Cli.h"
#include "CliCommands.h"
#include "pages/ParametersPage.h"
#include "pages/ReadingsPage.h"

namespace lumenor::cli {
namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// label TAB text, check boxes as 1 or 0, a label without caption as its own text alone.
void PrintItems(std::ostream& out, const PageView& view) {
    for (const PageItem& item : view.Items) {
        if (!item.Visible) continue;
        switch (item.Type) {
            case PageItem::Kind::Label: out << item.Text << "\n"; break;
            case PageItem::Kind::Check: out << Trimmed(item.Caption) << "\t" << (item.Checked ? 1 : 0) << "\n"; break;
            case PageItem::Kind::Field: out << Trimmed(item.Caption) << "\t" << item.Text << "\n"; break;
        }
    }
}

int Params(CommandContext& c) {
    if (const OperationResult r = ReadParameters(c.session); !r) return Outcome(c, r);
    const TInfoData& info = c.session.Records->InfoData;
    PrintItems(c.out, Page3View(info));
    for (const DateRowTexts& row : SummerWinterRows(info.SWDates)) c.out << row[0] << "\t" << row[1] << "\t" << row[2] << "\n";
    return ExitOk;
}

int Readings(CommandContext& c) {
    if (const OperationResult r = ReadReadings(c.session); !r) return Outcome(c, r);
    const Page4View view = UpdatePage4View(c.session.Records->VarData);
    for (int row = 1; row < Page4View::Rows; ++row) c.out << view.Grid[row][0] << "\t" << view.Grid[row][1] << "\n";
    PrintItems(c.out, view.Items);
    return ExitOk;
}

constexpr CliCommand Table[] = {
    {"params", "params",
     "\"Текущие параметры\" \"Считать данные\": one line per field of the page (label TAB text, check boxes\n"
     "as 1 or 0), then the summer/winter rows as year TAB summer TAB winter.",
     0, 0, Params},
    {"readings", "readings",
     "\"Текущие показания\" \"Считать данные\": the grid rows 1 to 18 (column 0 TAB column 1), then the page's\n"
     "check boxes and fields as label TAB text.",
     0, 0, Readings},
};

}  // namespace

std::span<const CliCommand> ReadingCommands() { return Table; }

}  // namespace lumenor::cli
