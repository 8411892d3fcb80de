/*
 * Builds the widgets of a tariff schedule page: holiday lists on the left, months in the middle,
 * and three day-type zone lists on the right. The six lists all come from BuildBlock, which takes
 * a ListBlock description and returns the created parts in a BuiltBlock for the caller to store
 * and place. The four zone lists go into zones_, indexed by ZoneListKind, while the other two have
 * members of their own. ConnectHandlers runs last, once the lists, buttons and dialogs exist.
 */
#include "pages/Page5Tariff.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "controls/BeListView.h"
#include "controls/DataTypes.h"
#include "dialogs/TariffEditDlg.h"
#include "dialogs/ZoneEditDlg.h"
#include "pages/CaptionPanel.h"
#include "pages/ListViewSetup.h"
#include "pages/ScheduleGlance.h"

namespace lumenor {
namespace {

constexpr ListColumn CelebColumns[] = {
    {"Idx", "Idx", 50, false, dtInteger},
    {"Day", "День", 50, true, dtInteger},
    {"Month", "Месяц", 80, true, dtInteger},
};
// Shared by the holiday, working-day, Saturday and Sunday lists, so a change here alters all four.
constexpr ListColumn ZoneColumns[] = {
    {"Hour", "Часы", 42, true, dtInteger},
    {"Min", "Минуты", 60, true, dtInteger},
    {"Tarif", "Тариф", 52, true, dtInteger},
};
constexpr ListColumn SeasonColumns[] = {
    {"Season", "Сезон", 46, false, dtInteger},
    {"Month", "Месяц", 100, true, dtInteger},
};

constexpr int Spacing = 6;
// The page is full to its width: the day-type lists sit closer and the edges are narrow.
constexpr int TightSpacing = 4;

}  // namespace

// One list with its caption panel above and its "Добавить"/"Удалить" pair below.
struct TPage5Tariff::ListBlock {
    const char* PanelName;
    const char* Caption;
    QColor Colour;
    const char* ViewName;
    // Refers to a column table without copying it. The tables above have static storage, so they
    // outlive any block.
    std::span<const ListColumn> Columns;
    const char* AddName;
    const char* DelName;
    // Being last and having a default, it can be left out of a description; only the month block
    // passes false.
    bool ButtonsShown = true;
};

// The widgets already have the page as their parent, but Layout has none until the caller adds it
// to another layout. A block whose Layout is not added would have its widgets left unplaced.
struct TPage5Tariff::BuiltBlock {
    QLayout* Layout;
    TBeListView* View;
    QPushButton* Add;
    QPushButton* Del;
};

TPage5Tariff::TPage5Tariff(Session& session, QWidget* parent) : TPage(session, parent) {
    setObjectName("TabSheet4");
    // Both dialogs are children of the page and are deleted with it.
    TariffEditDlg = new TTariffEditDlg(this);
    ZoneEditDlg = new TZoneEditDlg(this);
    // Each runs its dialog modally and gives true only for Accepted, so closing or cancelling
    // counts as false. As members they can be assigned another function that answers without
    // opening a window.
    ExecTariffDialog = [](TTariffEditDlg& dlg) { return dlg.exec() == QDialog::Accepted; };
    ExecZoneDialog = [](TZoneEditDlg& dlg) { return dlg.exec() == QDialog::Accepted; };

    const BuiltBlock celebs = BuildBlock({"CelebPanel", "Даты праздничных дней", QColor(50, 128, 128), "CelebView",
                                          CelebColumns, "AddCelebBtn", "DelCelebBtn"});
    CelebView = celebs.View, AddCelebBtn = celebs.Add, DelCelebBtn = celebs.Del;
    const BuiltBlock celebZones =
        BuildBlock({"CelebZonesPanel", "Тариф. зоны для праздничных дней", QColor(50, 128, 128), "CelebZonesView",
                    ZoneColumns, "AddCelebZonesBtn", "DelCelebZonesBtn"});
    // The enumerator's value is the index, so the values of ZoneListKind must stay within the size
    // of zones_.
    zones_[static_cast<std::size_t>(ZoneListKind::Celeb)] = {celebZones.View, celebZones.Add, celebZones.Del};
    auto* holidays = new QVBoxLayout;
    holidays->setSpacing(Spacing);
    // This list and the zone list below have the same stretch, so they share the column's spare
    // height equally.
    holidays->addLayout(celebs.Layout, 1);
    holidays->addSpacing(Spacing);
    holidays->addLayout(celebZones.Layout, 1);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(TightSpacing, Spacing, TightSpacing, Spacing);
    root->setSpacing(Spacing);
    root->addLayout(holidays);
    root->addLayout(BuildMonthColumn());
    // Only this part has a stretch factor, so it takes the spare width of the page.
    root->addLayout(BuildZoneColumns(), 1);
    ConnectHandlers();
}

// The caption may mark its Alt letter with "&"; the accessible name is the caption as shown.
QPushButton* TPage5Tariff::Button(const char* name, const QString& caption, const QString& target) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromUtf8(name));
    // Works on a copy, because remove changes the string it is called on: "&Считать данные" is
    // shown with its mark but named "Считать данные".
    button->setAccessibleName(QString(caption).remove(u'&'));
    // Several buttons carry the same text, such as "Добавить", so the caption of their list tells
    // them apart for a screen reader. Buttons that belong to no list pass an empty string.
    button->setAccessibleDescription(target);
    return button;
}

// Everything is created with the page as parent, then stacked as panel, list and buttons. Storing
// the returned pointers is left to the caller.
TPage5Tariff::BuiltBlock TPage5Tariff::BuildBlock(const ListBlock& block) {
    const QString caption = QString::fromUtf8(block.Caption);
    QLabel* panel = ColouredPanel(block.PanelName, caption, block.Colour, this);
    panel->setWordWrap(true);
    auto* view = new TBeListView(this);
    view->setObjectName(QString::fromUtf8(block.ViewName));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    view->setFont(font);
    SetUpListView(*view, block.Columns);
    // Must follow SetUpListView, since WidthForColumns is given only the view.
    view->setMinimumWidth(WidthForColumns(*view));
    NameListByPanel(panel, view);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Spacing);
    QPushButton* pair[2] = {};
    int i = 0;
    // The order matters: the add button lands in pair[0] and the delete button in pair[1], and the
    // return below relies on that.
    for (const auto& [name, text] : {std::pair{block.AddName, "Добавить"}, std::pair{block.DelName, "Удалить"}}) {
        QPushButton* button = Button(name, QString::fromUtf8(text), caption);
        // Hidden buttons are still created, so the pointers handed back are valid for the month
        // block as well.
        button->setVisible(block.ButtonsShown);
        buttons->addWidget(button);
        pair[i++] = button;
    }

    auto* layout = new QVBoxLayout;
    layout->setSpacing(2);
    layout->addWidget(panel);
    layout->addWidget(view, 1);
    // The layout itself puts 2 between its items, so 6 - 2 = 4 more gives the usual gap of 6
    // between list and buttons.
    layout->addSpacing(Spacing - 2);
    layout->addLayout(buttons);
    return {layout, view, pair[0], pair[1]};
}

QLayout* TPage5Tariff::BuildMonthColumn() {
    // The months are always the twelve of the year: their buttons are never shown.
    const BuiltBlock months = BuildBlock({"SeasonPanel", "Месяцы", QColor(128, 50, 128), "SeasonView", SeasonColumns,
                                          "AddSeasonBtn", "DelSeasonBtn", false});
    SeasonView = months.View, AddSeasonBtn = months.Add, DelSeasonBtn = months.Del;
    ReadBtn5 = Button("ReadBtn5", QStringLiteral("&Считать данные"), QString());
    WriteBtn5 = Button("WriteBtn5", QStringLiteral("&Записать данные"), QString());

    auto* column = new QVBoxLayout;
    column->setSpacing(Spacing);
    column->addLayout(months.Layout, 1);
    column->addWidget(ReadBtn5);
    column->addWidget(WriteBtn5);
    return column;
}

QLayout* TPage5Tariff::BuildZoneColumns() {
    // Kind picks the slot in zones_, while the order of the entries sets the order of the lists
    // from left to right. The two are independent, so entries can be moved without changing which
    // slot a list uses. The Celeb slot is filled in the constructor.
    const struct {
        ZoneListKind Kind;
        ListBlock Block;
    } days[] = {
        {ZoneListKind::Work, {"WeekPanel", "Тариф. зоны для рабочих дней", QColor(128, 128, 128), "WeekView",
                              ZoneColumns, "AddWorkBtn", "DelWorkBtn"}},
        {ZoneListKind::Sat, {"SatPanel", "Тариф. зоны для субботних дней", QColor(0, 180, 0), "SatView",
                             ZoneColumns, "AddSatBtn", "DelSatBtn"}},
        {ZoneListKind::Sun, {"SunPanel", "Тариф. зоны для воскресных дней", QColor(200, 50, 50), "SunView",
                             ZoneColumns, "AddSunBtn", "DelSunBtn"}},
    };
    auto* lists = new QHBoxLayout;
    lists->setSpacing(TightSpacing);
    for (const auto& day : days) {
        const BuiltBlock built = BuildBlock(day.Block);
        zones_[static_cast<std::size_t>(day.Kind)] = {built.View, built.Add, built.Del};
        lists->addLayout(built.Layout, 1);
    }

    ZonePanel = ColouredPanel("ZonePanel", QStringLiteral(" Сезон 1"), QColor(50, 50, 200), this);
    Glance = new TScheduleGlance(this);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(ZonePanel);
    // The lists alone have a stretch here, so extra height goes to them and not to the panel above
    // or the glance below.
    column->addLayout(lists, 1);
    column->addSpacing(Spacing);
    column->addWidget(Glance);
    return column;
}

}  // namespace lumenor
