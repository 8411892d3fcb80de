// The event-log page as the window builds it: the event type, the period and the event list.
#include <QPushButton>

#include "ViewPagesSupport.h"
#include "controls/DataTypes.h"
#include "pages/Page7Events.h"

namespace lumenor::test {
namespace {

// Builds the page against a fresh host session. The event types come from that session's records,
// so no meter is needed to fill the combo box.
class Page7Events : public ::testing::Test {
protected:
    void SetUp() override { page = host.Add<TPage7Events>("Журнал событий"); }

    PageHost host;
    TPage7Events* page = nullptr;
};

TEST_F(Page7Events, ListHasItsColumnsAndNoRows) {
    // The event type is kept in a hidden column; the other three are shown.
    ExpectColumns(page->findChild<TBeListView*>("ListView8"),
                  {
                      {"EType", "", 20, false, dtInteger},
                      {"Date", "Дата и время", 140, true, dtDateTime},
                      {"Spec", "Специфические данные", 500, true, dtString},
                      {"SpecHex", "Специфич. данные (Hex)", 140, true, dtString},
                  });
    auto* list = page->findChild<TBeListView*>("ListView8");
    EXPECT_TRUE(list->GridLines());
    EXPECT_EQ(list->font().pixelSize(), 11);
}

TEST_F(Page7Events, EventTypesListTheFourteenEventsFirstChosen) {
    auto* types = page->findChild<QComboBox*>("RegCombo8");
    ASSERT_NE(types, nullptr);
    // The entries are compared with the session's own list, so that entry i of the combo box
    // stands for record i.
    const TRegistryList& events = host.session.Records->RegistryList;
    // Both counts are asserted before the loop, which indexes the two lists together.
    ASSERT_EQ(events.Count, 14);
    ASSERT_EQ(types->count(), 14);
    for (int i = 0; i < events.Count; ++i)
        EXPECT_EQ(types->itemText(i).toStdString(), events.Items[i].Name) << i;
    // The number is part of the text and is one more than the index.
    EXPECT_EQ(types->itemText(13), "14. Ошибка");
    EXPECT_EQ(types->currentIndex(), 0);
    // More than the fourteen entries, so the open list can show them all without scrolling.
    EXPECT_EQ(types->maxVisibleItems(), 30);
}

TEST_F(Page7Events, PeriodOffersYearToDayWithWeekChosen) {
    auto* period = page->findChild<QComboBox*>("RegCombo8_1");
    ASSERT_NE(period, nullptr);
    QStringList items;
    for (int i = 0; i < period->count(); ++i) items << period->itemText(i);
    // The order runs from the longest period to the shortest and matters wherever the index is
    // used: week is index 2, not the first entry.
    EXPECT_EQ(items, QStringList({"Год", "Месяц", "Неделя", "День"}));
    EXPECT_EQ(period->currentText(), "Неделя");
}

TEST_F(Page7Events, ReadButtonIsUsable) {
    auto* read = page->findChild<QPushButton*>("ReadBtn8");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WithoutMnemonic(read->text()), "Считать данные из счетчика");
    EXPECT_TRUE(read->isEnabled());
}

TEST_F(Page7Events, FitsThePageAndNamesEveryControl) {
    ASSERT_TRUE(host.Show());
    ExpectFitsWithoutClipping(page);
    ExpectNamedByCaption(page);
    // Here the sheet's number does equal the page's, unlike on the tariff and archive pages.
    EXPECT_EQ(page->objectName(), "TabSheet7");
    // A combo box has no caption of its own, so its accessible name must be set for it.
    EXPECT_EQ(page->findChild<QWidget*>("RegCombo8")->accessibleName(), "Тип события");
    EXPECT_EQ(page->findChild<QWidget*>("RegCombo8_1")->accessibleName(), "Период");
    // The type and the period come before the list they select for.
    EXPECT_EQ(TabOrder(page), QStringList({"ReadBtn8", "RegCombo8", "RegCombo8_1", "ListView8"}));
    EXPECT_TRUE(host.SaveShot("page7-events.png"));
}

}  // namespace
}  // namespace lumenor::test
