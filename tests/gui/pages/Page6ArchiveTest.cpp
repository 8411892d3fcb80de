// The archive page as the window builds it: the date of the day's slices and the archive list.
#include <QPushButton>

#include "ViewPagesSupport.h"
#include "controls/DataTypes.h"
#include "pages/Page6Archive.h"

namespace lumenor::test {
namespace {

class Page6Archive : public ::testing::Test {
protected:
    void SetUp() override { page = host.Add<TPage6Archive>("Архивные данные"); }

    PageHost host;
    TPage6Archive* page = nullptr;
};

TEST_F(Page6Archive, ListHasItsColumnsAndNoRows) {
    // Captions Т1 ... Т8 begin with the Cyrillic letter, the names with the Latin one.
    ExpectColumns(page->findChild<TBeListView*>("ListView6"),
                  {
                      {"Type", "", 20, true, dtInteger},
                      {"Status1", "", 20, false, dtInteger},
                      {"Status2", "", 20, false, dtInteger},
                      {"Date", "Дата", 64, true, dtInteger},
                      {"Time", "Время", 60, true, dtDateTime},
                      {"T1", "\u04221", 45, true, dtDouble},
                      {"T2", "\u04222", 45, true, dtDouble},
                      {"T3", "\u04223", 45, true, dtDouble},
                      {"T4", "\u04224", 45, true, dtDouble},
                      {"T5", "\u04225", 45, true, dtDouble},
                      {"T6", "\u04226", 45, true, dtDouble},
                      {"T7", "\u04227", 45, true, dtDouble},
                      {"T8", "\u04228", 45, true, dtDouble},
                      {"Sum", "Сумма", 50, true, dtDouble},
                  });
    auto* list = page->findChild<TBeListView*>("ListView6");
    EXPECT_TRUE(list->GridLines());
    EXPECT_EQ(list->font().pixelSize(), 11);
}

TEST_F(Page6Archive, DateOfTheSlicesIsTodayWithoutTime) {
    auto* date = page->findChild<TBeDateTime*>("Date6");
    ASSERT_NE(date, nullptr);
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
    EXPECT_EQ(page->objectName(), "TabSheet5");
    EXPECT_EQ(page->findChild<QWidget*>("Date6")->accessibleName(), "Дата сут. срезов");
    EXPECT_EQ(page->findChild<QWidget*>("ListView6")->accessibleName(), "Архивные показания счетчиков");
    EXPECT_EQ(TabOrder(page), QStringList({"ReadBtn6", "Date6", "ListView6"}));
    EXPECT_TRUE(host.SaveShot("page6-archive.png"));
}

}  // namespace
}  // namespace lumenor::test
