// The archive page as the window builds it: the date of the day's slices and the archive list.
#include <QPushButton>
#include <algorithm>

#include "ViewPagesSupport.h"
#include "controls/DataTypes.h"
#include "pages/ArchivePage.h"
#include "pages/Page6Archive.h"

namespace lumenor::test {
namespace {

// Only builds the page; nothing is read from a meter, so the list stays empty and the date is the
// one set at construction.
class Page6Archive : public ::testing::Test {
protected:
    void SetUp() override { page = host.Add<TPage6Archive>("Архивные данные"); }

    PageHost host;
    TPage6Archive* page = nullptr;
};

TEST_F(Page6Archive, ListHasItsColumnsAndNoRows) {
    auto* list = page->findChild<TBeListView*>("ListView6");
    ASSERT_NE(list, nullptr);
    // The value columns are at least as wide as drawn for, and wider where a register needs it.
    const int t = list->Header().Item(6).Width, sum = list->Header().Item(14).Width;
    // The width of T1 stands for all eight tariff columns. The sum column is never narrower than
    // 50 and otherwise follows them: 45 gives 50, while 56 gives 56.
    EXPECT_GE(t, 45);
    EXPECT_EQ(sum, std::max(50, t));
    // Captions Т1 ... Т8 begin with the Cyrillic letter, the names with the Latin one.
    ExpectColumns(list, {
                            {"Type", "", 20, true, dtInteger},
                            {"Status1", "", 20, false, dtInteger},
                            {"Status2", "", 20, false, dtInteger},
                            {"Date", "Дата", 64, true, dtInteger},
                            {"Time", "Время", 60, true, dtDateTime},
                            {"T1", "\u04221", t, true, dtDouble},
                            {"T2", "\u04222", t, true, dtDouble},
                            {"T3", "\u04223", t, true, dtDouble},
                            {"T4", "\u04224", t, true, dtDouble},
                            {"T5", "\u04225", t, true, dtDouble},
                            {"T6", "\u04226", t, true, dtDouble},
                            {"T7", "\u04227", t, true, dtDouble},
                            {"T8", "\u04228", t, true, dtDouble},
                            {"Sum", "Сумма", sum, true, dtDouble},
                        });
    EXPECT_TRUE(list->GridLines());
    EXPECT_EQ(list->font().pixelSize(), 11);
}

TEST_F(Page6Archive, ValueColumnsHoldTheWidestRegisterWithinTheList) {
    // The list's width, which the last check relies on, is settled only once the page has been
    // laid out.
    ASSERT_TRUE(host.Show());
    auto* list = page->findChild<TBeListView*>("ListView6");
    const QString widest = QString::fromStdString(ArchiveWidestValueText());
    // Pins the text the widths are measured with, so a change of the register's range or decimals
    // shows up here first.
    EXPECT_EQ(widest, "999999.99");
    // A cell's text starts 2 pixels into its column of Width + 4.
    const int need = list->fontMetrics().horizontalAdvance(widest) + 2;
    int columns = 0;
    // Header columns count from 1, unlike list rows.
    for (int c = 1; c <= list->Header().Count(); ++c) {
        const TBeListViewHeaderItem& item = list->Header().Item(c);
        // The two hidden status columns take up no room and must not count towards the total.
        if (!item.Visible) continue;
        columns += item.Width + 4;
        // T1 is column 6, and the sum at 14 is the last, so from here on the columns hold values.
        if (c >= 6) {
            // Two pixels stay free on either side: with a width of 50 the column takes 54, and the
            // text may be at most 50 wide.
            EXPECT_LE(need, item.Width + 4 - 2) << item.Name.toStdString();
        }
    }
    EXPECT_LE(columns, list->width()) << "no column reaches past the list's right edge";
}

TEST_F(Page6Archive, DateOfTheSlicesIsTodayWithoutTime) {
    auto* date = page->findChild<TBeDateTime*>("Date6");
    ASSERT_NE(date, nullptr);
    // The clock stands at noon, so the values match only if the time of day has been dropped.
    EXPECT_EQ(date->DateTime(), EncodeDate(2014, 3, 10));  // the clock reads 10.03.2014 12:00
    EXPECT_FALSE(date->Empty());
    EXPECT_EQ(date->Text(), "10.03.2014");
}

TEST_F(Page6Archive, ReadButtonIsUsable) {
    auto* read = page->findChild<QPushButton*>("ReadBtn6");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WithoutMnemonic(read->text()), "Считать данные из счетчика");
    EXPECT_TRUE(read->isEnabled());
}

TEST_F(Page6Archive, FitsThePageAndNamesEveryControl) {
    ASSERT_TRUE(host.Show());
    ExpectFitsWithoutClipping(page);
    ExpectNamedByCaption(page);
    // The sheet is number 5 although the class says 6; code that looks it up must use this name.
    EXPECT_EQ(page->objectName(), "TabSheet5");
    EXPECT_EQ(page->findChild<QWidget*>("Date6")->accessibleName(), "Дата сут. срезов");
    EXPECT_EQ(page->findChild<QWidget*>("ListView6")->accessibleName(), "Архивные показания счетчиков");
    // The button comes first in the tab order, ahead of the date it reads for.
    EXPECT_EQ(TabOrder(page), QStringList({"ReadBtn6", "Date6", "ListView6"}));
    EXPECT_TRUE(host.SaveShot("page6-archive.png"));
}

}  // namespace
}  // namespace lumenor::test
