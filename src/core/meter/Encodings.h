#pragma once
// How values travel in the meter's frames: BCD energy registers, the packed date-time, the
// summer/winter word, the holiday date word, the 3-bit tariff slots, the speed code and the state word.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "base/DateTime.h"

namespace lumenor {

// Eight packed BCD digits in hundredths of a kWh; nibbles above 9 count with their own value.
double GetBCDValueDW(std::uint32_t dw);

// The meter's 32-bit date-time code; 0 when the value is not a valid date-time.
std::uint32_t ConvertDateTime(TDateTime dt);

struct PackedDateTime {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};
PackedDateTime DecodePackedDateTime(std::uint32_t code);

// Summer/winter word: hour bits 0-4, day 5-9, month 10-13, bit 15 = no change that year.
struct SummerWinterDate {
    int Hour = 0, Day = 0, Month = 0;
    bool NoChange = false;
};
inline constexpr std::uint16_t NoChangeBit = 0x8000;
SummerWinterDate DecodeSummerWinter(std::uint16_t word);
std::uint16_t EncodeSummerWinter(const SummerWinterDate& date);

// Holiday date word: day bits 0-4, month 5-8; a high byte of 4 or more marks an empty slot.
struct HolidayDate {
    int Day = 0, Month = 0;
};
bool IsEmptyHolidaySlot(std::uint16_t word);
HolidayDate DecodeHolidayDate(std::uint16_t word);
std::uint16_t EncodeHolidayDate(int day, int month);

// 48 tariff numbers (1..8) as 18 bytes, 3 bits each, half hour 1 in the lowest bits.
std::array<std::uint8_t, 18> PackTariffSlots(std::span<const std::uint8_t, 48> tariffs);
std::array<std::uint8_t, 48> UnpackTariffSlots(std::span<const std::uint8_t, 18> packed);

// RS-485 speed code: 0 = 9600, 1 = 4800, 2 = 2400 (3 also 2400 in the state word).
int SpeedFromCode(int code);
std::optional<std::uint8_t> CodeFromSpeed(int baud);

// The state word's fields.
namespace StateBit {
inline constexpr std::uint32_t CaseCoverOpen = 1u << 0;
inline constexpr std::uint32_t TerminalCoverOpen = 1u << 1;
inline constexpr std::uint32_t JumperFitted = 1u << 2;
inline constexpr std::uint32_t EraseAllowed = 1u << 3;
inline constexpr std::uint32_t SingleTariff = 1u << 4;
inline constexpr std::uint32_t PenaltyMode = 1u << 5;
inline constexpr std::uint32_t BatteryLow = 1u << 6;
inline constexpr std::uint32_t RelayOffOnOvervoltage = 1u << 7;
inline constexpr std::uint32_t PenaltyOnEnergyLimit = 1u << 8;
inline constexpr std::uint32_t RelayOffOnEnergyLimit = 1u << 9;
inline constexpr std::uint32_t PenaltyOnPowerLimit = 1u << 10;
inline constexpr std::uint32_t RestrictOnPowerLimit = 1u << 11;
inline constexpr std::uint32_t RelayOffOnPowerLimit = 1u << 12;
inline constexpr std::uint32_t OffByPowerLimit = 1u << 13;
inline constexpr std::uint32_t OffByEnergyLimit = 1u << 14;
inline constexpr std::uint32_t OffByHighVoltage = 1u << 15;
inline constexpr std::uint32_t MemoryReadFault = 1u << 16;
inline constexpr std::uint32_t MemoryWriteFault = 1u << 17;
inline constexpr std::uint32_t EightTariffs = 1u << 23;
inline constexpr std::uint32_t RelayDisconnected = 1u << 24;
}  // namespace StateBit

int CurrentTariff(std::uint32_t stateBits);    // 1..8
int StateSpeedCode(std::uint32_t stateBits);   // 0..3
// 1 in single-tariff mode, else 8 in eight-tariff mode, else 4.
int TariffCount(std::uint32_t stateBits);

}  // namespace lumenor
