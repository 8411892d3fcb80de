#pragma once
// The data field of every command's request and answer, field by field, named as the pages and
// the report name the values. The command table holds them; the meter commands read their answers'
// fields through the named ones, so a field's place is written here alone.
#include <string_view>

#include "link/EventNames.h"
#include "link/FieldLayout.h"
#include "link/ValueNames.h"

namespace lumenor::layouts {

using enum FieldKind;
using Names = std::string_view;

inline constexpr Names SpeedNames[] = {"9600 бод", "4800 бод", "2400 бод", "2400 бод"};
inline constexpr Names TariffMaskNames[] = {"тариф 1", "тариф 2", "тариф 3", "тариф 4",
                                            "тариф 5", "тариф 6", "тариф 7", "тариф 8"};
inline constexpr Names SumMaskNames[] = {"сумма", "", "", "", "", "", "", "есть ещё месяцы"};
// The setup's relay modes are the state word's bits 7 to 12.
inline constexpr Names RelayModeNames[] = {StateBitNames[7],  StateBitNames[8],  StateBitNames[9],
                                           StateBitNames[10], StateBitNames[11], StateBitNames[12]};
// Only codes 0 (disconnect the load) and 5 (connect it) have a name; the blanks hold the places of
// 1 to 4.
inline constexpr Names RelayNames[] = {"отключить нагрузку", "", "", "", "", "включить нагрузку"};
inline constexpr Names GroupCheckNames[] = {"бит 0", "пароль уровня 1 совпадает"};

// ---- Identification and access ----
inline constexpr FieldSpec AccessLevel[] = {{"Уровень доступа", 0, 1}};
inline constexpr FieldSpec Challenge[] = {{"Код запроса", 0, 8, Bytes}};
namespace ids {
inline constexpr FieldSpec VerHard{"Версия аппаратной части", 0, 2, Hex};
inline constexpr FieldSpec NameSoft{"Имя встроенного ПО", 2, 4, Hex};
inline constexpr FieldSpec VerSoft{"Версия встроенного ПО", 6, 2, Hex};
inline constexpr FieldSpec FirmwareCrc{"КС встроенного ПО", 8, 4, Hex};
inline constexpr FieldSpec ProductDate{"Дата производства", 12, 3, Date};
inline constexpr FieldSpec SerialNumber{"Серийный номер", 15, 4};
inline constexpr FieldSpec SystemNumber{"Системный номер", 19, 4};
}  // namespace ids
inline constexpr FieldSpec Ids[] = {ids::VerHard,     ids::NameSoft,     ids::VerSoft,     ids::FirmwareCrc,
                                    ids::ProductDate, ids::SerialNumber, ids::SystemNumber};
inline constexpr FieldSpec Open[] = {{"Уровень доступа", 0, 1}, {"Код доступа", 1, 4, Hex}};
inline constexpr FieldSpec OpenAnswer[] = {{"Открытый уровень доступа", 0, 1}};
inline constexpr FieldSpec GroupAddress[] = {{"Групповой адрес", 0, 2}};
inline constexpr FieldSpec GroupCheck[] = {
    {"Групповой адрес", 0, 2},
    {"Групповой пароль, уровень 1", 2, 8, Bytes},
    {"Групповой пароль, уровень 2", 10, 8, Bytes},
};
inline constexpr FieldSpec GroupCheckAnswer[] = {{"Совпадения", 0, 1, Flags, {}, 1, 0, GroupCheckNames}};

// ---- Readings, archives, event log, clock, state, constants ----
inline constexpr FieldSpec TariffMask{"Маска тарифов", 0, 1, Flags, {}, 1, 0, TariffMaskNames};
inline constexpr FieldSpec SumMask{"Маска суммы", 1, 1, Flags, {}, 1, 0, SumMaskNames};
inline constexpr FieldSpec Masks[] = {TariffMask, SumMask};
inline constexpr FieldSpec Registers{"Показания", 2, 0, RequestedRegisters, "кВт*ч"};
inline constexpr FieldSpec Readings[] = {TariffMask, SumMask, Registers};
inline constexpr FieldSpec MonthsRequest[] = {
    TariffMask, SumMask, {"Начальный месяц", 2, 2, MonthYear}, {"Конечный месяц", 4, 2, MonthYear}};
inline constexpr FieldSpec MonthEntries{"Месяц", 2, 0, MonthRegisters, "кВт*ч"};
inline constexpr FieldSpec Months[] = {TariffMask, SumMask, MonthEntries};
inline constexpr FieldSpec SlicesRequest[] = {{"Начало", 0, 5, HalfHourStart}, {"Число срезов", 5, 1}};
inline constexpr FieldSpec Slices[] = {{"Начало", 0, 0, HalfHourSeries, "Вт*ч"}};
inline constexpr FieldSpec EventRequest[] = {
    {"Событие", 0, 1, Enum, {}, 1, 0, EventNamesByType},
    {"Начало периода", 1, 4, PackedDateTime},
    {"Конец периода", 5, 4, PackedDateTime},
};
namespace events {
inline constexpr FieldSpec Status{"Статус", 0, 1, Hex};
inline constexpr FieldSpec Event{"Событие", 1, 1, Enum, {}, 1, 0, EventNamesByType};
inline constexpr FieldSpec RecordSize{"Размер записи", 2, 1, Number, "байт"};
inline constexpr FieldSpec Records{"Запись", 3, 0, EventRecords};
}  // namespace events
inline constexpr FieldSpec Events[] = {events::Status, events::Event, events::RecordSize, events::Records};
namespace clock {
inline constexpr FieldSpec DateTime{"Дата и время", 0, 6, ClockDateTime};
inline constexpr FieldSpec Weekday{"День недели", 6, 1, Enum, {}, 1, 0, WeekdayNames};
}  // namespace clock
inline constexpr FieldSpec Clock[] = {clock::DateTime, clock::Weekday};
namespace state {
inline constexpr FieldSpec LoadPower{"Текущая мощность нагрузки", 0, 2, Number, "Вт"};
inline constexpr FieldSpec Voltage{"Текущее сетевое напряжение", 2, 2, Number, "В", VoltageUnit, 1};
inline constexpr FieldSpec EnergyLeft{"Остаток лимита энергии", 4, 2, Number, "кВт*ч"};
inline constexpr FieldSpec RelayPause{"Остаток паузы реле", 6, 2, Number, "с", RelayPauseUnit, 2};
inline constexpr FieldSpec TimeOffLeft{"Остаток времени откл. нагрузки", 8, 2, Number, "с"};
inline constexpr FieldSpec Bits{"Состояние", 10, 4, Flags, {}, 1, 0, StateBitNames};
}  // namespace state
inline constexpr FieldSpec State[] = {
    state::LoadPower, state::Voltage, state::EnergyLeft, state::RelayPause, state::TimeOffLeft, state::Bits,
    {"Текущий тариф", 10, 4, Number, {}, 1, 0, {}, {}, 18, 3, 1},
    {"Скорость RS-485", 10, 4, Enum, {}, 1, 0, SpeedNames, {}, 21, 2},
};
namespace metro {
inline constexpr FieldSpec ConstClock{"const_clock", 0, 6, Hex};
inline constexpr FieldSpec PhaseCorr{"c_PHASECORR1", 6, 2, Hex};
inline constexpr FieldSpec GainCorr{"c_GAINCORR1", 8, 2, Hex};
inline constexpr FieldSpec PowerOffset{"c_POFFSET1", 10, 4, Hex};
inline constexpr FieldSpec StartCurrent{"c_STARTCURR", 14, 4, Hex};
inline constexpr FieldSpec CorrComp{"c_CORRCOMP", 18, 2, Hex};
inline constexpr FieldSpec Kv{"kv1_10_2power32", 20, 4, Hex};
inline constexpr FieldSpec ClockCalibrated{"Дата калибровки часов", 24, 6, ClockDateTime};
inline constexpr FieldSpec MetroCalibrated{"Дата калиб. метр. хар-к", 30, 6, ClockDateTime};
}  // namespace metro
inline constexpr FieldSpec MetroConsts[] = {
    metro::ConstClock, metro::PhaseCorr,       metro::GainCorr,       metro::PowerOffset, metro::StartCurrent,
    metro::CorrComp,   metro::Kv,              metro::ClockCalibrated, metro::MetroCalibrated,
};
namespace limits {
inline constexpr FieldSpec Power{"Лимит мощности", 0, 2, Number, "Вт"};
inline constexpr FieldSpec Energy{"Лимит энергии", 2, 2, Number, "кВт*ч"};
inline constexpr FieldSpec TimeOff{"Длительность ограничения", 4, 2, Number, "с"};
inline constexpr FieldSpec FineTariff{"Штрафной тариф", 6, 1};
}  // namespace limits
inline constexpr FieldSpec Limits[] = {limits::Power, limits::Energy, limits::TimeOff, limits::FineTariff};
inline constexpr FieldSpec FirstYear{"Первый год", 0, 1, Number, {}, 1, 0, {}, {}, 0, 0, 2000};
inline constexpr FieldSpec LastYear{"Последний год", 1, 1, Number, {}, 1, 0, {}, {}, 0, 0, 2000};
inline constexpr FieldSpec Years[] = {FirstYear, LastYear};
inline constexpr FieldSpec YearDateList{"Год", 2, 0, YearDates};
inline constexpr FieldSpec YearTable[] = {FirstYear, LastYear, YearDateList};

// ---- Clock and configuration ----
inline constexpr FieldSpec SetupItems[] = {
    {"Число тарифов", 0, 1},
    {"Режим реле", 0, 1, Flags, {}, 1, 0, RelayModeNames},
    {"Скорость RS-485", 0, 1, Enum, {}, 1, 0, SpeedNames},
};
// Only the selected items are sent, so an item has no fixed place: each one in SetupItems gives
// offset 0, and the request's length varies with the selection.
inline constexpr FieldSpec SetupVars[] = {{"Изменяемые параметры", 0, 0, Selected, {}, 1, 0, {}, SetupItems}};
inline constexpr FieldSpec SystemNumber[] = {{"Системный номер", 0, 4}};
inline constexpr FieldSpec Password[] = {{"Пароль", 0, 8, Bytes}};
inline constexpr FieldSpec Relay[] = {{"Реле", 0, 1, Enum, {}, 1, 0, RelayNames}};

// ---- Tariff tables ----
inline constexpr FieldSpec HolidayItem[] = {{"", 0, 2, HolidayDate}};
inline constexpr FieldSpec HolidayDates[] = {{"Праздник", 0, 40, Repeated, {}, 1, 0, {}, HolidayItem}};
inline constexpr FieldSpec HolidayNumber[] = {{"Номер праздника", 0, 1}};
inline constexpr FieldSpec HolidayZones{"Тарифы", 1, 18, TariffZones};
inline constexpr FieldSpec HolidayTariffs[] = {HolidayNumber[0], HolidayZones};
inline constexpr FieldSpec Month[] = {{"Месяц", 0, 1}};
namespace week {
inline constexpr FieldSpec Workdays{"Будние дни", 1, 18, TariffZones};
inline constexpr FieldSpec Saturday{"Суббота", 19, 18, TariffZones};
inline constexpr FieldSpec Sunday{"Воскресенье", 37, 18, TariffZones};
}  // namespace week
inline constexpr FieldSpec MonthTariffs[] = {Month[0], week::Workdays, week::Saturday, week::Sunday};
inline constexpr FieldSpec HolidayWrite[] = {
    HolidayNumber[0], {"Дата праздника", 1, 2, HolidayDate}, {"Тарифы", 3, 18, TariffZones}};
// Only the low byte of the date is sent, so the tariffs start at 2 rather than 3 and the request
// is 1 + 1 + 18 = 20 bytes, one less than HolidayWrite.
inline constexpr FieldSpec ReserveHolidayWrite[] = {
    HolidayNumber[0], {"Дата праздника, младший байт", 1, 1, Hex}, {"Тарифы", 2, 18, TariffZones}};
inline constexpr FieldSpec DeleteHoliday[] = {{"День", 0, 1}};

// ---- Metrology and production ----
// In selector bit order; c_STARTCURR travels as its low 16 bits.
inline constexpr FieldSpec MetroItems[] = {
    {"const_clock", 0, 6, Hex},     {"c_PHASECORR1", 0, 2, Hex}, {"c_GAINCORR1", 0, 2, Hex},
    {"c_POFFSET1", 0, 4, Hex},      {"c_STARTCURR", 0, 2, Hex},  {"c_CORRCOMP", 0, 2, Hex},
    {"kv1_10_2power32", 0, 4, Hex},
};
inline constexpr FieldSpec MetroWrite[] = {{"Константы", 0, 0, Selected, {}, 1, 0, {}, MetroItems}};
inline constexpr FieldSpec SerialAndDate[] = {{"Дата производства", 0, 3, Date}, {"Серийный номер", 3, 4}};

// ---- Group commands: the authorising group password first ----
inline constexpr FieldSpec GroupPass{"Групповой пароль", 0, 8, Bytes};
inline constexpr FieldSpec GroupPassword1[] = {GroupPass, {"Новый пароль, уровень 1", 8, 8, Bytes}};
inline constexpr FieldSpec GroupPassword2[] = {GroupPass, {"Новый пароль, уровень 2", 8, 8, Bytes}};
inline constexpr FieldSpec GroupNewAddress[] = {GroupPass, {"Новый групповой адрес", 8, 2}};
// Carries the time of day without a date, three bytes against the six of a full clock value.
inline constexpr FieldSpec GroupClock[] = {GroupPass, {"Время", 8, 3, ClockTime}};
inline constexpr FieldSpec GroupSpeed[] = {GroupPass, {"Скорость RS-485", 8, 1, Enum, {}, 1, 0, SpeedNames}};
inline constexpr FieldSpec GroupSummerWinter[] = {
    GroupPass,
    {"Переход на летнее время", 8, 2, SummerWinter},
    {"Переход на зимнее время", 10, 2, SummerWinter},
};

}  // namespace lumenor::layouts
