// "Групповые запросы": its set-up, the checks before the port, and group commands that reach the
// simulated meters.
#include <QCheckBox>
#include <QComboBox>

#include "SimPageSupport.h"
#include "ViewPagesSupport.h"
#include "pages/Page9Group.h"

namespace lumenor::test {
namespace {

TEST(Page9Group, StartsWithNineThousandSixHundredAndNoChangeDateChosen) {
    PageHost host;
    auto* page = host.Add<TPage9Group>(QStringLiteral("Групповые запросы"));
    ASSERT_TRUE(host.Show());
    EXPECT_EQ(page->Combo9_1->currentText(), "9600 бод");
    for (QComboBox* combo : {page->SumDayCombo9, page->SumMonthCombo9, page->SumHourCombo9, page->WinDayCombo9,
                             page->WinMonthCombo9, page->WinHourCombo9})
        EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
    EXPECT_EQ(page->SumDayCombo9->count(), 31);
    EXPECT_EQ(page->SumHourCombo9->itemText(0), "0");
    EXPECT_EQ(page->WinMonthCombo9->itemText(11), "Декабрь");
    ExpectFitsWithoutClipping(page);
    ExpectNamedByCaption(page);
    EXPECT_TRUE(host.SaveShot("page9-group.png"));
}

}  // namespace
}  // namespace lumenor::test
