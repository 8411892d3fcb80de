// The tariff page as the window builds it: its lists, caption panels and buttons.
#include <QPushButton>

#include "Page5Support.h"
#include "ViewPagesSupport.h"
#include "controls/DataTypes.h"
#include "pages/ListViewSetup.h"
#include "pages/Page5Tariff.h"

namespace lumenor::test {
namespace {

// SetUp only builds the page and does not call UpdatePage, so a test sees the captions and lists
// as constructed unless it fills them itself.
class Page5Tariff : public ::testing::Test {
protected:
    void SetUp() override { page = host.Add<TPage5Tariff>("Тарифное расписание"); }
    // Searches the page's children at any depth by object name and type, and returns null if none
    // matches. The object names are therefore part of what these tests fix: renaming a control
    // breaks them.
    template <class T = QWidget>
    T* Find(const char* name) const {
        return page->findChild<T*>(name);
    }

    PageHost host;
    TPage5Tariff* page = nullptr;
};

TEST_F(Page5Tariff, ListsHaveTheirColumnsAndNoRows) {
    // Shared by the four zone lists. The values are name, caption, width, visibility and data
    // type. The array behind the initializer list lives as long as this variable, so the loop
    // below can use it again.
    const std::initializer_list<ExpectedColumn> zones = {
        {"Hour", "Часы", 42, true, dtInteger},
        {"Min", "Минуты", 60, true, dtInteger},
        {"Tarif", "Тариф", 52, true, dtInteger},
    };
    ExpectColumns(Find<TBeListView>("CelebView"), {
                                                      {"Idx", "Idx", 50, false, dtInteger},
                                                      {"Day", "День", 50, true, dtInteger},
                                                      {"Month", "Месяц", 80, true, dtInteger},
                                                  });
    // The season number is a hidden column; only the month's name is shown.
    ExpectColumns(Find<TBeListView>("SeasonView"), {
                                                       {"Season", "Сезон", 46, false, dtInteger},
                                                       {"Month", "Месяц", 100, true, dtInteger},
                                                   });
    for (const char* name : {"CelebZonesView", "WeekView", "SatView", "SunView"})
        ExpectColumns(Find<TBeListView>(name), zones);
}

TEST_F(Page5Tariff, ListsUseABoldThirteenPixelFont) {
    // Goes over whatever lists the page has, so a list added later must use this font too. The
    // size is checked in pixels, which a font set in points would not report.
    for (TBeListView* view : page->findChildren<TBeListView*>()) {
        EXPECT_EQ(view->font().pixelSize(), 13) << NameOf(view).toStdString();
        EXPECT_TRUE(view->font().bold()) << NameOf(view).toStdString();
    }
}

TEST_F(Page5Tariff, CaptionPanelsShowTheirTextsInTheirColours) {
    // ZonePanel still has its built-in caption here, because UpdatePage has not run. Once it has,
    // the panel shows the selected month instead, as the next test checks.
    const struct {
        const char* Name;
        const char* Caption;
        QColor Colour;
    } panels[] = {
        {"CelebPanel", "Даты праздничных дней", QColor(50, 128, 128)},
        {"CelebZonesPanel", "Тариф. зоны для праздничных дней", QColor(50, 128, 128)},
        {"SeasonPanel", "Месяцы", QColor(128, 50, 128)},
        {"ZonePanel", " Сезон 1", QColor(50, 50, 200)},
        {"WeekPanel", "Тариф. зоны для рабочих дней", QColor(128, 128, 128)},
        {"SatPanel", "Тариф. зоны для субботних дней", QColor(0, 180, 0)},
        {"SunPanel", "Тариф. зоны для воскресных дней", QColor(200, 50, 50)},
    };
    // The page is shown first so that the layout has given the panels their final places before
    // the picture is taken.
    ASSERT_TRUE(host.Show());
    // One picture serves all panels. Panel corners are mapped to page coordinates and used
    // directly as pixels of the image, which holds at a device pixel ratio of 1.
    const QImage shot = page->grab().toImage();
    for (const auto& p : panels) {
        auto* panel = Find<QLabel>(p.Name);
        // Stops the test on a missing panel, since the next lines dereference it.
        ASSERT_NE(panel, nullptr) << p.Name;
        EXPECT_EQ(panel->text(), QString::fromUtf8(p.Caption)) << p.Name;
        // The colour as painted, taken from the panel's corner where no text is.
        EXPECT_EQ(shot.pixelColor(panel->mapTo(page, QPoint(1, 1))), p.Colour) << p.Name;
    }
}

TEST_F(Page5Tariff, AtStartTheMonthsShowOneZoneEachAndNoHoliday) {
    page->UpdatePage();
    ASSERT_TRUE(host.Show());
    EXPECT_EQ(Find<TBeListView>("CelebView")->RowCount(), 0);
    EXPECT_EQ(Find<TBeListView>("CelebZonesView")->RowCount(), 0);
    auto* months = Find<TBeListView>("SeasonView");
    ASSERT_EQ(months->RowCount(), 12);
    // January is selected without a click, which is why the three day lists below already have a
    // row.
    EXPECT_EQ(months->ItemIndex(), 0);
    // The hidden season number is painted from 1, one more than the row index.
    EXPECT_EQ(PaintedRow(months, 0), QStringList({"1", "Январь"}));
    EXPECT_EQ(PaintedRow(months, 11), QStringList({"12", "Декабрь"}));
    for (const char* name : {"WeekView", "SatView", "SunView"}) {
        auto* view = Find<TBeListView>(name);
        ASSERT_EQ(view->RowCount(), 1) << name;
        // Hour and minute are padded to two digits, the tariff is not.
        EXPECT_EQ(PaintedRow(view, 0), QStringList({"00", "00", "1"})) << name;
    }
    EXPECT_EQ(Find<QLabel>("ZonePanel")->text(), " Январь");

    // The enabled states follow from the starting data. With no holiday there is nothing to delete
    // and nowhere to add a holiday zone. Each day type has just one zone, which may not be
    // deleted, but more can be added.
    const struct {
        const char* Name;
        const char* Caption;
        bool Enabled;
    } buttons[] = {
        {"AddCelebBtn", "Добавить", true},      {"DelCelebBtn", "Удалить", false},
        {"AddCelebZonesBtn", "Добавить", false}, {"DelCelebZonesBtn", "Удалить", false},
        {"AddWorkBtn", "Добавить", true},       {"DelWorkBtn", "Удалить", false},
        {"AddSatBtn", "Добавить", true},        {"DelSatBtn", "Удалить", false},
        {"AddSunBtn", "Добавить", true},        {"DelSunBtn", "Удалить", false},
        {"ReadBtn5", "Считать данные", true},   {"WriteBtn5", "Записать данные", true},
    };
    for (const auto& b : buttons) {
        auto* button = Find<QPushButton>(b.Name);
        ASSERT_NE(button, nullptr) << b.Name;
        EXPECT_EQ(WithoutMnemonic(button->text()), QString::fromUtf8(b.Caption)) << b.Name;
        // isVisible is true only if the parents are shown too, so this depends on the Show above.
        EXPECT_TRUE(button->isVisible()) << b.Name;
        EXPECT_EQ(button->isEnabled(), b.Enabled) << b.Name;
    }
    // These two must exist yet stay hidden. As the page itself is on screen, a false here comes
    // from the buttons and not from an unshown parent.
    for (const char* hidden : {"AddSeasonBtn", "DelSeasonBtn"}) {
        ASSERT_NE(Find(hidden), nullptr) << hidden;
        EXPECT_FALSE(Find(hidden)->isVisible()) << hidden;
    }
}

TEST_F(Page5Tariff, FitsThePageAndNamesEveryControl) {
    ASSERT_TRUE(host.Show());
    ExpectFitsWithoutClipping(page);
    ExpectNamedByCaption(page);
    // The sheet's object name has 4 where the class has 5, so do not derive one number from the
    // other.
    EXPECT_EQ(page->objectName(), "TabSheet4");
    // Each zone list shows all its columns beside a scroll bar, so a long list needs no
    // horizontal bar.
    for (TBeListView* view : page->findChildren<TBeListView*>())
        EXPECT_GE(view->width(), WidthForColumns(*view)) << NameOf(view).toStdString();
    EXPECT_EQ(Find("WeekView")->accessibleName(), "Тариф. зоны для рабочих дней");
    // Holidays, then months, then the month's day types left to right.
    EXPECT_EQ(TabOrder(page).join(","),
              "CelebView,AddCelebBtn,DelCelebBtn,CelebZonesView,AddCelebZonesBtn,DelCelebZonesBtn,SeasonView,"
              "ReadBtn5,WriteBtn5,WeekView,AddWorkBtn,DelWorkBtn,SatView,AddSatBtn,DelSatBtn,SunView,AddSunBtn,"
              "DelSunBtn");
    // The strips are not a stop in the tab order above, but they still need a name for assistive
    // tools.
    EXPECT_EQ(Find("ScheduleGlance")->accessibleName(), "Тарифы по получасам суток");
    EXPECT_TRUE(host.SaveShot("page5-tariff.png"));
}

}  // namespace
}  // namespace lumenor::test
