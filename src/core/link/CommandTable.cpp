/*
 * Holds the one table that ties a command code to its names, request length, secret bytes,
 * expected answer and field layouts, and looks commands up in it. The table is built at compile
 * time and never changes, so the views and pointers handed out stay valid for the whole run and
 * can be read from several threads without a lock. A lookup by code walks the table from the top;
 * a code that is not there gives a null pointer or an empty title, not an error.
 */
#include "link/CommandTable.h"

#include <algorithm>

#include "link/CommandLayouts.h"

namespace lumenor {
namespace {

using enum AnswerFrom;
using enum AnswerWait;

// For rows whose data holds no secret. The other ranges run from the first secret byte up to, but
// not including, the second number: {1, 5} in OpenCounter covers the four bytes of the access code
// and leaves the level at byte 0 readable, and {2, 18} covers both group passwords but not the
// address before them.
constexpr DataRange None{};
// The authorising group password that opens every group command's data.
constexpr DataRange GroupPass{0, 8};

// A fixed request length must equal the end of the last field in the request layout, so a change
// to a layout has to be repeated here: HolidayWrite ends at 3 + 18 = 21. AnyLength belongs to the
// three requests whose layout ends in a field of size 0. Erase replaces Normal for the two
// commands that wipe all holidays or the stored data. Group rows expect an answer from Nobody,
// leave the third text empty and fill the last one; the other rows do the reverse. Secret ranges
// are byte positions too and must move with the fields they cover.
constexpr CommandInfo Table[] = {
    // Identification and access
    {Cmd::CheckCounter, "CheckCounter", "Проверить счетчик", 1, None, Normal, Addressee,
     layouts::AccessLevel, layouts::Challenge, ""},
    {Cmd::ReadCounterIds, "ReadCounterIds", "Считать идентификаторы счетчика", 0, None, Normal, Addressee,
     {}, layouts::Ids, ""},
    // The access code, with the challenge logged beside it, would give the password away to a quick search.
    {Cmd::OpenCounter, "OpenCounter", "Открыть доступ", 5, {1, 5}, Normal, Addressee,
     layouts::Open, layouts::OpenAnswer, ""},
    {Cmd::CloseCounter, "CloseCounter", "Закрыть доступ", 0, None, Normal, Addressee, {}, {}, ""},
    {Cmd::ReadGroupAddressCounter, "ReadGroupAddressCounter", "Считать групповой адрес счетчика электроэнергии", 0,
     None, Normal, Addressee, {}, layouts::GroupAddress, ""},
    {Cmd::CheckGroupAddressPassword, "CheckGroupAddressPassword", "Проверка группового адреса и паролей", 18, {2, 18},
     Normal, Addressee, layouts::GroupCheck, layouts::GroupCheckAnswer, ""},
    // Readings, archives, event log, clock, state, constants
    {Cmd::ReadCounterReadings, "ReadCounterReadings", "Считать показания счетчиков электроэнергии", 2, None, Normal,
     Addressee, layouts::Masks, layouts::Readings, ""},
    {Cmd::ReadCounterReadingsPrevMonths, "ReadCounterReadingsPrevMonths",
     "Считать показания счетчиков электроэнергии для предыдущих месяцев", 6, None, Normal, Addressee,
     layouts::MonthsRequest, layouts::Months, ""},
    {Cmd::ReadCounterReadingsPrev30Mins, "ReadCounterReadingsPrev30Mins",
     "Считать 30-мин. срезы электроэнергии для пред. 64 суток", 6, None, Normal, Addressee,
     layouts::SlicesRequest, layouts::Slices, ""},
    {Cmd::ReadCounterEventLog, "ReadCounterEventLog", "Считать событие из журнала событий", 9, None, Normal, Addressee,
     layouts::EventRequest, layouts::Events, ""},
    {Cmd::ReadCounterDateTime, "ReadCounterDateTime", "Считать показания часов/календаря", 0, None, Normal, Addressee,
     {}, layouts::Clock, ""},
    {Cmd::ReadCounterState, "ReadCounterState", "Считать состояние счетчика", 0, None, Normal, Addressee,
     {}, layouts::State, ""},
    {Cmd::ReadCounterMetroConsts, "ReadCounterMetroConsts", "Считать метрологические константы счетчика", 0, None,
     Normal, Addressee, {}, layouts::MetroConsts, ""},
    {Cmd::ReadCounterVars, "ReadCounterVars", "Считать переменные счетчика", 0, None, Normal, Addressee,
     {}, layouts::Limits, ""},
    {Cmd::ReadCounterSummerWinterDates, "ReadCounterSummerWinterDates", "Считать даты перехода на летнее/зимнее время",
     2, None, Normal, Addressee, layouts::Years, layouts::YearTable, ""},
    // Clock and configuration
    {Cmd::WriteCounterSetupVars, "WriteCounterSetupVars", "Записать переменные для настройки режимов работы счетчика",
     AnyLength, None, Normal, Addressee, layouts::SetupVars, {}, ""},
    {Cmd::WriteCounterSetupSysNumber, "WriteCounterSetupSysNumber", "Записать системный номер", 4, None, Normal,
     Addressee, layouts::SystemNumber, {}, ""},
    {Cmd::WriteCounterSetupPersonalPassword1, "WriteCounterSetupPersonalPassword1",
     "Записать индивидуальный пароль, уровень 1", 8, {0, 8}, Normal, Addressee, layouts::Password, {}, ""},
    {Cmd::WriteCounterSetupPersonalPassword2, "WriteCounterSetupPersonalPassword2",
     "Записать индивидуальный пароль, уровень 2", 8, {0, 8}, Normal, Addressee, layouts::Password, {}, ""},
    {Cmd::WriteCounterSetupDateTime, "WriteCounterSetupDateTime", "Установка часов/календаря", 7, None, Normal,
     Addressee, layouts::Clock, {}, ""},
    {Cmd::WriteCounterRelayHandle, "WriteCounterRelayHandle", "Прямое управление реле нагрузки", 1, None, Normal,
     Addressee, layouts::Relay, {}, ""},
    {Cmd::WriteCounterSummerWinterDates, "WriteCounterSummerWinterDates",
     "Записать даты перехода на летнее/зимнее время", AnyLength, None, Normal, Addressee, layouts::YearTable, {}, ""},
    {Cmd::WriteCounterVars, "WriteCounterVars", "Задать режим ограничения потребителя", 7, None, Normal, Addressee,
     layouts::Limits, {}, ""},
    // Tariff tables
    {Cmd::ReadCounterCelebDates, "ReadCounterCelebDates", "Считать тарифное расписание, даты праздничных дней", 0, None,
     Normal, Addressee, {}, layouts::HolidayDates, ""},
    {Cmd::ReadCounterCelebTarif, "ReadCounterCelebTarif", "Считать тарифное расписание, тарифы праздничных дней", 1,
     None, Normal, Addressee, layouts::HolidayNumber, layouts::HolidayTariffs, ""},
    {Cmd::ReadCounterWorkTarif, "ReadCounterWorkTarif", "Считать тарифное расписание, тарифы будних дней", 1, None,
     Normal, Addressee, layouts::Month, layouts::MonthTariffs, ""},
    {Cmd::WriteCounterCelebTarif, "WriteCounterCelebTarif", "Записать тарифное расписание, праздничный день", 21, None,
     Normal, Addressee, layouts::HolidayWrite, {}, ""},
    {Cmd::WriteCounterDeleteCeleb, "WriteCounterDeleteCeleb", "Удалить праздничный день", 1, None, Normal, Addressee,
     layouts::DeleteHoliday, {}, ""},
    {Cmd::WriteCounterClearAllCelebs, "WriteCounterClearAllCelebs", "Удалить все праздничные дни", 0, None, Erase,
     Addressee, {}, {}, ""},
    {Cmd::WriteCounterWorkTarif, "WriteCounterWorkTarif", "Записать тарифное расписание, месячные тарифы", 55, None,
     Normal, Addressee, layouts::MonthTariffs, {}, ""},
    {Cmd::WriteCounterReserveCelebTarif, "WriteCounterReserveCelebTarif",
     "Записать резервное тарифное расписание, праздничный день", 20, None, Normal, Addressee,
     layouts::ReserveHolidayWrite, {}, ""},
    {Cmd::WriteCounterReserveWorkTarif, "WriteCounterReserveWorkTarif",
     "Записать резервное тарифное расписание, месячные тарифы", 55, None, Normal, Addressee,
     layouts::MonthTariffs, {}, ""},
    // Metrology and production
    {Cmd::WriteCounterMetroConsts, "WriteCounterMetroConsts",
     "Записать константы для настройки метрологических характеристик", AnyLength, None, Normal, Addressee,
     layouts::MetroWrite, {}, ""},
    {Cmd::WriteCounterClockCalibrateOn, "WriteCounterClockCalibrateOn", "Включение режима калибровки часов", 0, None,
     Normal, Addressee, {}, {}, ""},
    {Cmd::WriteCounterClearData, "WriteCounterClearData", "Стирание данных", 0, None, Erase, Addressee, {}, {}, ""},
    {Cmd::HighConstModeOnCounter, "HighConstModeOnCounter", "Включить режим повышенной постоянной счетчика", 0, None,
     Normal, Addressee, {}, {}, ""},
    {Cmd::HighConstModeOffCounter, "HighConstModeOffCounter", "Выключить режим повышенной постоянной счетчика", 0,
     None, Normal, Addressee, {}, {}, ""},
    // The meter takes its new serial number at once and answers under it.
    {Cmd::WriteCounterSetupSerNumManDate, "WriteCounterSetupSerNumManDate",
     "Записать серийный номер и дату производства", 7, None, Normal, NewSerial, layouts::SerialAndDate, {}, ""},
    // Group (broadcast) commands: the authorising group password, then what they set
    {Cmd::WriteGroupPassword1, "WriteGroupPassword1", "", 16, {0, 16}, Normal, Nobody,
     layouts::GroupPassword1, {}, "Групповой пароль, уровень 1"},
    {Cmd::WriteGroupPassword2, "WriteGroupPassword2", "", 16, {0, 16}, Normal, Nobody,
     layouts::GroupPassword2, {}, "Групповой пароль, уровень 2"},
    {Cmd::WriteGroupAddress, "WriteGroupAddress", "", 10, GroupPass, Normal, Nobody,
     layouts::GroupNewAddress, {}, "Групповой адрес"},
    {Cmd::WriteGroupCorrectClock, "WriteGroupCorrectClock", "", 11, GroupPass, Normal, Nobody,
     layouts::GroupClock, {}, "Корректировка часов"},
    {Cmd::WriteGroupUartSpeed, "WriteGroupUartSpeed", "", 9, GroupPass, Normal, Nobody,
     layouts::GroupSpeed, {}, "Скорость RS-485"},
    {Cmd::WriteGroupSumWinTime, "WriteGroupSumWinTime", "", 12, GroupPass, Normal, Nobody,
     layouts::GroupSummerWinter, {}, "Даты перехода на летнее и зимнее время"},
};

}  // namespace

// Gives a view of the table itself, not a copy, in the order in which the rows are written, so
// moving a row changes the order that callers see.
std::span<const CommandInfo> AllCommands() { return Table; }

// Returns a pointer into the table, which the caller must not free, or null for an unknown code.
// Callers have to test for null before using it, as CommandTitle does.
const CommandInfo* FindCommand(std::uint8_t code) {
    // The first row with the code wins, so a second row given the same code would never be found
    // here, though AllCommands would still list it. Rows need not be sorted by code.
    const auto it =
        std::find_if(std::begin(Table), std::end(Table), [code](const CommandInfo& c) { return c.Code == code; });
    // The end position points past the last row and must not be dereferenced, so a failed search
    // is turned into null first.
    return it == std::end(Table) ? nullptr : &*it;
}

// Spares callers the null test: it goes through FindCommand and answers an unknown code with an
// empty view. The text is not copied; the view refers to a constant string that lives as long as
// the program.
std::string_view CommandTitle(std::uint8_t code) {
    const CommandInfo* info = FindCommand(code);
    // Both branches must yield a std::string_view, hence the explicit empty one. A caller that has
    // to tell an unknown code from a row without a title should use FindCommand instead.
    return info ? info->Title : std::string_view{};
}

}  // namespace lumenor
