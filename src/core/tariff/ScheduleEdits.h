#pragma once
// The tariff page's edits of the schedule: holidays and the zones of any of the four zone lists,
// with the refusals the person sees and the row the page selects afterwards. The page asks for the
// new values (the dialogs) and redraws; the rules live here.
#include "base/UserInterface.h"
#include "meter/Records.h"

namespace lumenor {

// The four lists of zones the page edits: the selected holiday's, and the selected month's
// working days, Saturdays and Sundays.
enum class ZoneListKind { Celeb, Work, Sat, Sun };

// How an edit ended. Select is the row the edited list shows selected after the redraw, or
// KeepRow when the redraw keeps the row that was selected.
struct EditResult {
    static constexpr int KeepRow = -1;
    bool Changed = false;
    int Select = KeepRow;
};

inline constexpr char DateExistsMessage[] = "Такая дата уже существует";
inline constexpr char TimeExistsMessage[] = "Такое время существует";
inline constexpr char TimeFixedMessage[] = "Это время не может быть изменено";
inline constexpr char TimeKeptMessage[] = "Это время не может быть удалено";
inline constexpr char LastZoneMessage[] = "Должен быть задан хотя бы один тариф";
inline constexpr char LastCelebMessage[] = "Должен быть задан хотя бы один праздничный день";
inline constexpr char CelebPastMeterMessage[] =
    "Счетчик хранит не более 20 праздничных дней: расписание с большим их числом можно сохранить в шаблоне, "
    "но не записать в счетчик";

// The page adds at most 49 holidays and 255 zones to a list; an add past that opens no dialog.
inline constexpr int MaxCelebsAdded = TTariffList::CelebCapacity - 1;
inline constexpr int MaxZonesAdded = TZoneList::Capacity - 1;

// "Добавить" of the holidays; with 49 holidays a press does nothing.
bool CelebAddEnabled(const TTariffList& list);
bool CelebAddAllowed(const TTariffList& list);
bool CelebDelEnabled(const TTariffList& list);
// The month buttons are never shown; they would follow the holiday buttons' rule.
bool SeasonDelEnabled(const TTariffList& list);
bool ZoneAddAllowed(const TZoneList& zones);
bool ZoneDelEnabled(const TZoneList& zones);

// The new holiday goes to the end, the list is sorted, and the last row is selected (which after
// the sort need not be the new date). Its zones are those of holiday 1, or 00:00 tariff 1 when it
// is the only one. The holiday that passes the meter's slots is added with a word that it cannot
// be written to the meter.
EditResult AddCeleb(TTariffList& list, UserInterface& ui, int day, int month);
// The holiday at row takes the new date and keeps its zones; the list is sorted again.
EditResult EditCeleb(TTariffList& list, UserInterface& ui, int row, int day, int month);
EditResult DeleteCeleb(TTariffList& list, UserInterface& ui, int row);

// The zone list of the kind for the holiday (Celeb) or month entry at owner; none when that row
// does not exist or the schedule is not valid.
TZoneList* ZoneListAt(TTariffList& list, ZoneListKind kind, int owner);
const TZoneList* ZoneListAt(const TTariffList& list, ZoneListKind kind, int owner);

// Zone times are compared by the half hour they start in, as the list shows them and the meter
// keeps them: a 07:15 from a template file is the 07:30 zone.
EditResult AddZone(TZoneList& zones, UserInterface& ui, TZoneItem zone);
// The 00:00 zone keeps its time (its tariff may change).
EditResult EditZone(TZoneList& zones, UserInterface& ui, int row, TZoneItem zone);
// The 00:00 zone and the last zone of a list stay.
EditResult DeleteZone(TZoneList& zones, UserInterface& ui, int row);

}  // namespace lumenor
