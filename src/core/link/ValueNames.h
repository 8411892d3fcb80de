#pragma once
// What some of the meter's values mean to a person, written once for the pages, the report and
// the line monitor: the units of the state's live values, the names of the state word's bits and
// of the weekdays.
#include <bit>
#include <cstdint>
#include <string_view>

namespace lumenor {

inline constexpr double VoltageUnit = 0.1;      // V per unit of the state's voltage
inline constexpr double RelayPauseUnit = 0.02;  // s per unit of the state's relay pause

// By the clock's weekday number, Monday first.
inline constexpr std::string_view WeekdayNames[] = {"Понедельник", "Вторник", "Среда", "Четверг",
                                                    "Пятница", "Суббота", "Воскресенье"};

// By bit number; bits 18 to 22 (the tariff and the speed) are numbers, not named bits.
inline constexpr std::string_view StateBitNames[] = {
    "Крышка корпуса снята", "Клеммная крышка снята", "технологическая перемычка установлена",
    "Стирание данных разрешено", "Включен однотарифный режим", "включен штрафной режим",
    "батарейка разряжена или отсутствует", "Отключение при перенапряжении", "Штрафной режим по лимиту энергии",
    "Отключение по лимиту энергии", "Штрафной режим по лимиту мощности", "Ограничение по лимиту мощности",
    "Отключение по лимиту мощности", "реле отключено, превышен лимит мощности нагрузки",
    "реле отключено, превышен лимит потребления электроэнергии", "реле отключено, высокое сетевое напряжение",
    "неисправность внешнего ПЗУ при чтении", "неисправность внешнего ПЗУ при записи", "", "", "", "", "",
    "восьмитарифный режим", "Реле отключено",
};

// The name of a state bit given as its mask.
constexpr std::string_view StateBitName(std::uint32_t bit) {
    return StateBitNames[static_cast<unsigned>(std::countr_zero(bit))];
}

}  // namespace lumenor
