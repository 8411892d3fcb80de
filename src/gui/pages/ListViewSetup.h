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

// Replaces the header by the columns, leaves no rows and gives the selected rows the colour that
// every list of the window shares.
void SetUpListView(TBeListView& view, std::span<const ListColumn> columns);

// The width that shows every visible column beside a vertical bar, so that a long list never
// needs a horizontal bar as well.
int WidthForColumns(const TBeListView& view);

}  // namespace lumenor
