#pragma once
// How a command's data field is laid out, as data: a list of fields, each a stretch of data bytes
// and the kind of value it holds. The line monitor reads frames with these lists; the link itself
// only keeps them beside each command.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumenor {

enum class FieldKind : std::uint8_t {
    Number,          // unsigned, least significant byte first; Shift/Width pick bits, then + Base, × Scale
    Hex,             // groups of four hex digits, high first (versions, checksums, constants)
    Bytes,           // the bytes as they travel, in hex (passwords, the challenge)
    Enum,            // a number (picked as for Number) named by Names[value]
    Flags,           // a bit set: the names of the set bits; an empty name leaves its bit to another field
    Date,            // year − 2000, month, day
    ClockDateTime,   // second, minute, hour, year − 2000, month, day
    ClockTime,       // second, minute, hour
    HalfHourStart,   // minute, hour, year − 2000, month, day
    PackedDateTime,  // the 32-bit packed date-time
    MonthYear,       // month, year − 2000
    SummerWinter,    // the 16-bit summer/winter word
    HolidayDate,     // the 16-bit holiday date word
    Energy,          // a 32-bit BCD energy register
    TariffZones,     // 18 bytes of 48 packed half-hour tariffs, read as zones
    Selected,        // a selector byte, then Items[bit] for every bit set in it, in bit order
    Repeated,        // Items[0] over and over up to Size (or the data's end), named Name + " " + number
    RequestedRegisters,  // one register per tariff bit of the request's mask, then the sum
    MonthRegisters,      // month entries whose registers follow the answer's own masks (data bytes 0, 1)
    HalfHourSeries,      // a half-hour start, then 16-bit watt-hour values to the data's end
    YearDates,           // a summer and a winter word per year from the year in data byte 0 on
    EventRecords,        // log entries of the size held in the byte before them
};

struct FieldSpec {
    std::string_view Name;
    std::size_t Offset = 0;  // first data byte
    std::size_t Size = 0;    // data bytes; 0 for a field that runs to the data's end
    FieldKind Kind = FieldKind::Number;
    std::string_view Unit = {};
    double Scale = 1;
    int Decimals = 0;
    std::span<const std::string_view> Names = {};
    std::span<const FieldSpec> Items = {};
    std::uint8_t Shift = 0;
    std::uint8_t Width = 0;  // 0: all the field's bits
    int Base = 0;
};

using FieldLayout = std::span<const FieldSpec>;

}  // namespace lumenor
