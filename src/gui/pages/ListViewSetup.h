#pragma once
// The fixed columns a page gives one of its list views when the window is built.
#include <span>

#include "controls/BeListView.h"

namespace lumenor {

struct ListColumn {
    const char* Name;
    const char* Caption;
    int Width;
    bool Visible;
    int DataType;
};

// The summer/winter date lists of the setup and parameters pages: year, summer change, winter change.
inline constexpr ListColumn SummerWinterColumns[] = {
    {"Year", "Год", 40, true, dtInteger},
    {"Summer", "Перех. на ЛВ", 84, true, dtInteger},
    {"Winter", "Перех. на ЗВ", 84, true, dtInteger},
};

// Replaces the header by the columns, leaves no rows and gives the selected rows the colour that
// every list of the window shares. Set the list's fonts first: the header font is made smaller
// where a caption would otherwise be shortened.
void SetUpListView(TBeListView& view, std::span<const ListColumn> columns);

// Makes the header font a pixel smaller at a time until every visible caption fits its fixed
// column (the columns' widths are given, and the fonts at hand differ between systems).
void FitHeaderCaptions(TBeListView& view);

// The width that shows every visible column beside a vertical bar, so that a long list never
// needs a horizontal bar as well.
int WidthForColumns(const TBeListView& view);

}  // namespace lumenor
