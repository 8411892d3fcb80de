// The tariff page's behaviour: the redraw from the schedule, the selection handlers, the edits
// through the two dialogs and the two transfer buttons.
#include <QLabel>
#include <QPushButton>
#include <initializer_list>

#include "controls/BeListView.h"
#include "dialogs/TariffEditDlg.h"
#include "dialogs/ZoneEditDlg.h"
#include "pages/Guarded.h"
#include "pages/Page5Tariff.h"
#include "pages/ScheduleGlance.h"
#include "tariff/DayStrips.h"
#include "tariff/ScheduleTexts.h"
#include "tariff/ScheduleTransfer.h"

namespace lumenor {
namespace {

constexpr ZoneListKind AllZoneKinds[] = {ZoneListKind::Celeb, ZoneListKind::Work, ZoneListKind::Sat,
                                         ZoneListKind::Sun};
// These three lists follow the month chosen in SeasonView; the holiday list is left out because it
// follows the row in CelebView.
constexpr ZoneListKind MonthZoneKinds[] = {ZoneListKind::Work, ZoneListKind::Sat, ZoneListKind::Sun};

// Columns of the lists, as set up with the page.
constexpr int CelebIdx = 1, CelebDay = 2, CelebMonth = 3;
constexpr int SeasonNumber = 1, SeasonMonth = 2;
constexpr int ZoneHour = 1, ZoneMin = 2, ZoneTarif = 3;

QString Text(const std::string& text) { return QString::fromStdString(text); }
int Cell(const TItemPaintArgs& a) { return static_cast<int>(a.Value.IntValue()); }

// Cells go into columns 1, 2, 3 in the order given, so each caller's order must match the column
// constants above: {Hour, Min, Tarif} lands in ZoneHour, ZoneMin and ZoneTarif.
void AddRow(TBeListView* view, std::initializer_list<int> cells) {
    int column = 1;
    for (int value : cells) view->SetBufferCell(column++, TVariant::Integer(value));
    view->AddLine();
}

// Refills the list and selects the row that was selected before when it is still there, the
// first row otherwise; the selection fires the list's change handler.
template <class Fill>
void Refill(TBeListView* view, Fill fill) {
    // Must be read before Clear, which empties the list.
    const int row = view->ItemIndex();
    view->BeginUpdate();
    view->Clear();
    fill();
    view->EndUpdate();
    // With the last of five rows deleted, row is 4 and RowCount is 4, so the selection falls back
    // to 0. An empty list is given 0 as well, which is why the double-click handlers check the row
    // against a count before using it.
    view->SetItemIndex(row >= 0 && row < view->RowCount() ? row : 0);
    view->Update();
}

// Replaces only the text being drawn; the cells keep the plain integers that AddRow stored.
void PaintZoneCell(TItemPaintArgs& a) {
    switch (a.Column) {
    case ZoneHour: a.Text = Text(HourCellText(Cell(a))); break;
    case ZoneMin: a.Text = Text(MinuteCellText(Cell(a))); break;
    case ZoneTarif: a.Text = Text(TariffCellText(Cell(a))); break;
    default: break;
    }
}

bool IsRow(const TBeListView* view, int row) { return row >= 0 && row < view->RowCount(); }

// The dialog's values are 0 … 23, 0 or 30 and 1 … 8.
TZoneItem ZoneOf(const TZoneEditDlg& dlg) {
    return {static_cast<Byte>(dlg.Hour), static_cast<Byte>(dlg.Min), static_cast<Byte>(dlg.Tarif)};
}

}  // namespace

void TPage5Tariff::ConnectHandlers() {
    CelebView->OnChange = [this] { CelebViewChange(); };
    SeasonView->OnChange = [this] { SeasonViewChange(); };
    CelebView->OnDblClick = [this] { CelebViewDblClick(); };
    CelebView->OnItemPaint = [](TItemPaintArgs& a) {
        if (a.Column == CelebMonth) a.Text = Text(MonthCellText(Cell(a)));
    };
    SeasonView->OnItemPaint = [](TItemPaintArgs& a) {
        if (a.Column == SeasonMonth) a.Text = Text(MonthCellText(Cell(a)));
    };
    connect(AddCelebBtn, &QPushButton::clicked, this, &TPage5Tariff::AddCelebBtnClick);
    connect(DelCelebBtn, &QPushButton::clicked, this, &TPage5Tariff::DelCelebBtnClick);
    for (ZoneListKind kind : AllZoneKinds) {
        const ZoneBlock& block = Zones(kind);
        block.View->OnItemPaint = PaintZoneCell;
        block.View->OnDblClick = [this, kind] { ZoneViewDblClick(kind); };
        connect(block.Add, &QPushButton::clicked, this, [this, kind] { AddZoneClick(kind); });
        connect(block.Del, &QPushButton::clicked, this, [this, kind] { DelZoneClick(kind); });
    }
    connect(ReadBtn5, &QPushButton::clicked, this,
            [this] { OnMeter([this] { ReadBtn5Click(S, [this] { UpdatePage(); }); }); });
    connect(WriteBtn5, &QPushButton::clicked, this,
            [this] { OnMeter([this] { WriteBtn5Click(S, [this] { UpdatePage(); }); }); });
}

// A reference into the session's records: edits change the schedule in place, and the page holds
// no copy of it.
TTariffList& TPage5Tariff::Schedule() { return S.Records->TariffList; }

// A holiday's zones are found by the row in CelebView, those of a month by the row in SeasonView.
// Callers must test the result for null before using it.
TZoneList* TPage5Tariff::ZonesShown(ZoneListKind kind) {
    const TBeListView* owner = kind == ZoneListKind::Celeb ? CelebView : SeasonView;
    return ZoneListAt(Schedule(), kind, owner->ItemIndex());
}

// Refills only the holiday and month lists directly. Selecting a row in each fires CelebViewChange
// and SeasonViewChange, and these fill the four zone lists and the glance, so a change to Refill's
// selection step affects all six lists.
void TPage5Tariff::UpdatePage() {
    const TTariffList& t = Schedule();
    Refill(CelebView, [&] {
        // Without a valid schedule the holiday list stays empty; the month list below depends on
        // SeasonCount alone.
        if (!t.Valid) return;
        for (int i = 0; i < t.CelebCount; ++i) {
            const TCelebItem& c = t.Celeb[static_cast<std::size_t>(i)];
            AddRow(CelebView, {c.Idx, c.Day, c.Month});
        }
    });
    AddCelebBtn->setEnabled(CelebAddEnabled(t));
    DelCelebBtn->setEnabled(CelebDelEnabled(t));
    Refill(SeasonView, [&] {
        // The first column is the row's position counted from 1, the second the month stored in
        // the schedule.
        for (int i = 0; i < t.SeasonCount; ++i) AddRow(SeasonView, {i + 1, t.Season[static_cast<std::size_t>(i)].Month});
    });
    AddSeasonBtn->setEnabled(CelebAddEnabled(t));
    DelSeasonBtn->setEnabled(SeasonDelEnabled(t));
}

// With no zone list to show, the view is emptied and its delete button disabled. Whether adding is
// possible is left to the caller, since the rule differs between the holiday and the month lists.
void TPage5Tariff::FillZones(ZoneListKind kind, bool addEnabled) {
    const ZoneBlock& block = Zones(kind);
    const TZoneList* zones = ZonesShown(kind);
    Refill(block.View, [&] {
        if (!zones) return;
        for (int i = 0; i < zones->Count; ++i) {
            const TZoneItem& z = zones->Zone[static_cast<std::size_t>(i)];
            AddRow(block.View, {z.Hour, z.Min, z.Tarif});
        }
    });
    block.Add->setEnabled(addEnabled);
    block.Del->setEnabled(zones && ZoneDelEnabled(*zones));
}

void TPage5Tariff::CelebViewChange() {
    // Zones can be added only to an existing holiday, so the button follows whether the selected
    // row has a zone list.
    FillZones(ZoneListKind::Celeb, ZonesShown(ZoneListKind::Celeb) != nullptr);
    UpdateGlance();
}

void TPage5Tariff::SeasonViewChange() {
    const int row = SeasonView->ItemIndex();
    // Without a selected month the panel keeps its last caption.
    if (row >= 0) {
        ZonePanel->setText(Text(ZonePanelText(row)));
        ZonePanel->setAccessibleName(ZonePanel->text().trimmed());
    }
    // The add buttons stay enabled here even without a month; AddZoneClick then finds no list and
    // returns.
    for (ZoneListKind kind : MonthZoneKinds) FillZones(kind, true);
    UpdateGlance();
}

// The strips depend on both the month and the holiday row, so both change handlers call this.
void TPage5Tariff::UpdateGlance() {
    Glance->SetStrips(DayStrips(Schedule(), SeasonView->ItemIndex(), CelebView->ItemIndex()));
}

// The redraw has to come first: a newly added row doesn't exist in the view until then, and Refill
// would replace an earlier selection with its own. KeepRow leaves the row that Refill chose.
void TPage5Tariff::Apply(const EditResult& result, TBeListView* view) {
    if (!result.Changed) return;
    UpdatePage();
    if (result.Select != EditResult::KeepRow) view->SetItemIndex(result.Select);
}

void TPage5Tariff::AddCelebBtnClick() {
    // Asked before the dialog opens, so nobody fills in a date that can't be added.
    if (!CelebAddAllowed(Schedule())) return;
    TTariffEditDlg& dlg = *TariffEditDlg;
    dlg.setWindowTitle(QStringLiteral("Даты праздничных дней"));
    dlg.bNewItem = true;
    dlg.bSeasonItem = false;
    if (!ExecTariffDialog(dlg)) return;
    Apply(AddCeleb(Schedule(), S.Ui, dlg.Day, dlg.Month), CelebView);
}

void TPage5Tariff::CelebViewDblClick() {
    const int row = CelebView->ItemIndex();
    // The row must exist in the view and also in the schedule, because it indexes Celeb directly.
    if (!IsRow(CelebView, row) || row >= Schedule().CelebCount) return;
    const TCelebItem& celeb = Schedule().Celeb[static_cast<std::size_t>(row)];
    TTariffEditDlg& dlg = *TariffEditDlg;
    dlg.setWindowTitle(QStringLiteral("Даты праздничных дней"));
    dlg.bNewItem = false;
    dlg.bSeasonItem = false;
    dlg.Day = celeb.Day;
    dlg.Month = celeb.Month;
    if (!ExecTariffDialog(dlg)) return;
    Apply(EditCeleb(Schedule(), S.Ui, row, dlg.Day, dlg.Month), CelebView);
}

void TPage5Tariff::DelCelebBtnClick() { Apply(DeleteCeleb(Schedule(), S.Ui, CelebView->ItemIndex()), CelebView); }

// Puts the starting values into the dialog and returns its answer. After true, the caller reads
// the edited values back from the same dialog through ZoneOf.
bool TPage5Tariff::AskZone(TZoneEditDlg& dlg, bool newItem, const TZoneItem& zone) {
    dlg.setWindowTitle(QStringLiteral("Начало тарифных зон"));
    dlg.bNewItem = newItem;
    dlg.Hour = zone.Hour, dlg.Min = zone.Min, dlg.Tarif = zone.Tarif;
    return ExecZoneDialog(dlg);
}

void TPage5Tariff::AddZoneClick(ZoneListKind kind) {
    // The pointer is taken before the modal dialog and used after it, so the zone list has to stay
    // in place while the dialog is open.
    TZoneList* zones = ZonesShown(kind);
    if (!zones || !ZoneAddAllowed(*zones)) return;
    // A new zone is offered as 00:00 with tariff 1.
    if (!AskZone(*ZoneEditDlg, true, {0, 0, 1})) return;
    Apply(AddZone(*zones, S.Ui, ZoneOf(*ZoneEditDlg)), Zones(kind).View);
}

void TPage5Tariff::ZoneViewDblClick(ZoneListKind kind) {
    TZoneList* zones = ZonesShown(kind);
    const int row = Zones(kind).View->ItemIndex();
    // Checked against the zone count rather than the view's rows, since the row indexes the Zone
    // array.
    if (!zones || row < 0 || row >= zones->Count) return;
    if (!AskZone(*ZoneEditDlg, false, zones->Zone[static_cast<std::size_t>(row)])) return;
    Apply(EditZone(*zones, S.Ui, row, ZoneOf(*ZoneEditDlg)), Zones(kind).View);
}

void TPage5Tariff::DelZoneClick(ZoneListKind kind) {
    if (TZoneList* zones = ZonesShown(kind))
        Apply(DeleteZone(*zones, S.Ui, Zones(kind).View->ItemIndex()), Zones(kind).View);
}

}  // namespace lumenor
