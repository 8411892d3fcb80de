/*
 * Converts between the meter's packed fields and plain values by shifts and masks, keeping no
 * state. The bit-field encoders cut each value to its field's width, so a value out of range wraps
 * instead of spilling into the neighbouring field. Encoders and decoders mirror each other's bit
 * positions and must change together.
 */
#include "meter/Encodings.h"

namespace lumenor {

// Nibble 0 is the hundredths digit: 0x00012345 gives 123.45.
double GetBCDValueDW(std::uint32_t dw) {
    static constexpr double Weights[8] = {0.01, 0.1, 1, 10, 100, 1000, 10000, 100000};
    double value = 0;
    for (int nibble = 0; nibble < 8; ++nibble) value += ((dw >> (4 * nibble)) & 0xF) * Weights[nibble];
    return value;
}

std::uint32_t ConvertDateTime(TDateTime dt) {
    DateTimeParts p;
    // A valid date has a month and day of at least 1, so 0 cannot clash with a real code.
    if (!DecodeDateTime(dt, p)) return 0;
    const int year = p.year > 2000 ? p.year - 2000 : p.year;
    return static_cast<std::uint32_t>(year % 64) << 26 | static_cast<std::uint32_t>(p.month % 16) << 22 |
           static_cast<std::uint32_t>(p.day % 32) << 17 | static_cast<std::uint32_t>(p.hour % 32) << 12 |
           static_cast<std::uint32_t>(p.minute % 64) << 6 | static_cast<std::uint32_t>(p.second % 64);
}

// Does no validity check: code 0 gives year 2000, month 0, day 0.
PackedDateTime DecodePackedDateTime(std::uint32_t code) {
    return {static_cast<int>(code >> 26) + 2000, static_cast<int>(code >> 22 & 0xF),
            static_cast<int>(code >> 17 & 0x1F), static_cast<int>(code >> 12 & 0x1F),
            static_cast<int>(code >> 6 & 0x3F), static_cast<int>(code & 0x3F)};
}

SummerWinterDate DecodeSummerWinter(std::uint16_t word) {
    return {word & 0x1F, word >> 5 & 0x1F, word >> 10 & 0xF, (word & NoChangeBit) != 0};
}

// Hour 2 on 31 March packs as 2 + 992 + 3072 = 0x0FE2. Bit 14 stays clear.
std::uint16_t EncodeSummerWinter(const SummerWinterDate& d) {
    return static_cast<std::uint16_t>((d.Hour & 0x1F) | (d.Day & 0x1F) << 5 | (d.Month & 0xF) << 10 |
                                      (d.NoChange ? NoChangeBit : 0));
}

// Day and month fill nine bits, so an encoded date has a high byte of at most 1 and cannot look
// empty.
bool IsEmptyHolidaySlot(std::uint16_t word) { return (word >> 8) >= 4; }

HolidayDate DecodeHolidayDate(std::uint16_t word) { return {word & 0x1F, word >> 5 & 0xF}; }

std::uint16_t EncodeHolidayDate(int day, int month) {
    return static_cast<std::uint16_t>((day & 0x1F) | (month & 0xF) << 5);
}

std::array<std::uint8_t, 18> PackTariffSlots(std::span<const std::uint8_t, 48> tariffs) {
    std::array<std::uint8_t, 18> packed{};
    // Eight slots of three bits fill exactly three bytes. Storing tariff minus 1 lets 8 fit as 7.
    for (int group = 0; group < 6; ++group) {
        std::uint32_t bits = 0;
        for (int k = 0; k < 8; ++k)
            bits |= static_cast<std::uint32_t>((tariffs[group * 8 + k] - 1) & 7) << (3 * k);
        for (int b = 0; b < 3; ++b) packed[group * 3 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    return packed;
}

std::array<std::uint8_t, 48> UnpackTariffSlots(std::span<const std::uint8_t, 18> packed) {
    std::array<std::uint8_t, 48> tariffs{};
    for (int group = 0; group < 6; ++group) {
        const std::uint32_t bits = packed[group * 3] | packed[group * 3 + 1] << 8 | packed[group * 3 + 2] << 16;
        for (int k = 0; k < 8; ++k) tariffs[group * 8 + k] = static_cast<std::uint8_t>((bits >> (3 * k) & 7) + 1);
    }
    return tariffs;
}

int SpeedFromCode(int code) {
    switch (code) {
        case 0: return 9600;
        case 1: return 4800;
        case 2: case 3: return 2400;
        default: return 0;
    }
}

// Zero is a real code, hence the optional; 2400 maps to 2, not to its alias 3.
std::optional<std::uint8_t> CodeFromSpeed(int baud) {
    switch (baud) {
        case 9600: return 0;
        case 4800: return 1;
        case 2400: return 2;
        default: return std::nullopt;
    }
}

int CurrentTariff(std::uint32_t stateBits) { return static_cast<int>(stateBits >> 18 & 7) + 1; }

int StateSpeedCode(std::uint32_t stateBits) { return static_cast<int>(stateBits >> 21 & 3); }

int TariffCount(std::uint32_t stateBits) {
    if (stateBits & StateBit::SingleTariff) return 1;
    return (stateBits & StateBit::EightTariffs) ? 8 : 4;
}

}  // namespace lumenor
