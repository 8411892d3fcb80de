// A list's fixed columns with the fonts a system happens to have: the header never shortens a
// caption, and a header that fits keeps its font.
#include <gtest/gtest.h>

#include "ViewPagesSupport.h"
#include "controls/DataTypes.h"
#include "pages/ListViewSetup.h"

namespace lumenor::test {
namespace {

constexpr ListColumn WideCaptions[] = {
    {"Spec", "Специфические данные", 500, true, dtString},
    {"SpecHex", "Специфич. данные (Hex)", 140, true, dtString},
};
// A hidden column takes no room, so its caption does not count.
constexpr ListColumn NarrowCaptions[] = {
    {"Hidden", "Скрытый столбец с очень длинным заголовком", 20, false, dtInteger},
    {"Day", "День", 50, true, dtInteger},
};

QFont WideFont(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

TEST(ListViewSetup, HeaderFontShrinksUntilEveryVisibleCaptionFits) {
    TBeListView view;
    view.SetHeaderFont(WideFont(11));
    SetUpListView(view, WideCaptions);
    ExpectHeaderCaptionsFit(view);
    EXPECT_LT(QFontInfo(view.HeaderFont()).pixelSize(), 11);
    EXPECT_GE(QFontInfo(view.HeaderFont()).pixelSize(), 8);
    EXPECT_EQ(view.Colors().ItemSelectedBk, QColor(92, 116, 151));
}

TEST(ListViewSetup, HeaderThatFitsKeepsItsFont) {
    TBeListView view;
    view.SetHeaderFont(WideFont(12));
    SetUpListView(view, NarrowCaptions);
    EXPECT_EQ(view.HeaderFont(), WideFont(12));
}

}  // namespace
}  // namespace lumenor::test
