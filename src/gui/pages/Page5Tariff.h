#pragma once
// The page "Тарифное расписание": the holiday dates with their zones, the twelve months and the
// working-day, Saturday and Sunday zones of the chosen month, edited through two dialogs, with
// the day's tariffs at a glance below the month's lists.
#include <array>
#include <functional>
#include <span>

#include "pages/Page.h"
#include "tariff/ScheduleEdits.h"

class QLabel;
class QPushButton;

namespace lumenor {

class TBeListView;
class TScheduleGlance;
class TTariffEditDlg;
class TZoneEditDlg;
struct ListColumn;

class TPage5Tariff : public TPage {
    Q_OBJECT
public:
    TPage5Tariff(Session& session, QWidget* parent = nullptr);

    // UpdatePage5: all six lists from the schedule, keeping each list's selected row.
    void UpdatePage() override;

    // Show the dialogs modally; tests put their own answer here.
    std::function<bool(TTariffEditDlg&)> ExecTariffDialog;
    std::function<bool(TZoneEditDlg&)> ExecZoneDialog;

    void CelebViewChange();
    void SeasonViewChange();
    void AddCelebBtnClick();
    void CelebViewDblClick();
    void DelCelebBtnClick();
    // The four zone lists share their handlers.
    void AddZoneClick(ZoneListKind kind);
    void ZoneViewDblClick(ZoneListKind kind);
    void DelZoneClick(ZoneListKind kind);
    void AddCelebZonesBtnClick() { AddZoneClick(ZoneListKind::Celeb); }
    void CelebZonesViewDblClick() { ZoneViewDblClick(ZoneListKind::Celeb); }
    void DelCelebZonesBtnClick() { DelZoneClick(ZoneListKind::Celeb); }
    void AddWorkBtnClick() { AddZoneClick(ZoneListKind::Work); }
    void WeekViewDblClick() { ZoneViewDblClick(ZoneListKind::Work); }
    void DelWorkBtnClick() { DelZoneClick(ZoneListKind::Work); }
    void AddSatBtnClick() { AddZoneClick(ZoneListKind::Sat); }
    void SatViewDblClick() { ZoneViewDblClick(ZoneListKind::Sat); }
    void DelSatBtnClick() { DelZoneClick(ZoneListKind::Sat); }
    void AddSunBtnClick() { AddZoneClick(ZoneListKind::Sun); }
    void SunViewDblClick() { ZoneViewDblClick(ZoneListKind::Sun); }
    void DelSunBtnClick() { DelZoneClick(ZoneListKind::Sun); }

    TBeListView *CelebView, *SeasonView;
    QPushButton *AddCelebBtn, *DelCelebBtn, *AddSeasonBtn, *DelSeasonBtn, *ReadBtn5, *WriteBtn5;
    QLabel* ZonePanel;
    TScheduleGlance* Glance;
    TTariffEditDlg* TariffEditDlg;
    TZoneEditDlg* ZoneEditDlg;

    // One zone list with its buttons, by ZoneListKind.
    struct ZoneBlock {
        TBeListView* View = nullptr;
        QPushButton* Add = nullptr;
        QPushButton* Del = nullptr;
    };
    const ZoneBlock& Zones(ZoneListKind kind) const { return zones_[static_cast<std::size_t>(kind)]; }

private:
    struct ListBlock;
    struct BuiltBlock;
    BuiltBlock BuildBlock(const ListBlock& block);
    QLayout* BuildMonthColumn();
    QLayout* BuildZoneColumns();
    QPushButton* Button(const char* name, const QString& caption, const QString& target);
    void ConnectHandlers();

    TTariffList& Schedule();
    // The zone list the kind's view shows, none while no holiday or month is selected.
    TZoneList* ZonesShown(ZoneListKind kind);
    void FillZones(ZoneListKind kind, bool addEnabled);
    void UpdateGlance();
    // The redraw after an edit, then the row the edit chose.
    void Apply(const EditResult& result, TBeListView* view);
    bool AskZone(TZoneEditDlg& dlg, bool newItem, const TZoneItem& zone);

    std::array<ZoneBlock, 4> zones_;
};

}  // namespace lumenor
