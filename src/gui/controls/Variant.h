#pragma once
// A value tagged with one of the data-type codes, as the row table takes and returns cells.
// Each code keeps its own width: an 8-bit value stays 8-bit, code 10 keeps all 64 mantissa bits.
#include <cstdint>
#include <string>

#include "DataTypes.h"
#include "base/DateTime.h"

namespace lumenor {

// Currency as a count of ten-thousandths.
struct TCurrency {
    std::int64_t Value = 0;
    friend bool operator==(TCurrency, TCurrency) = default;
};

class TVariant {
public:
    TVariant() = default;  // the 8-bit value 0

    static TVariant Byte(std::uint8_t v) { return Whole(dtByte, v); }
    static TVariant ShortInt(std::int8_t v) { return Whole(dtShortInt, v); }
    static TVariant Word(std::uint16_t v) { return Whole(dtWord, v); }
    static TVariant SmallInt(std::int16_t v) { return Whole(dtSmallInt, v); }
    static TVariant DWord(std::uint32_t v) { return Whole(dtDWord, v); }
    static TVariant Integer(std::int32_t v) { return Whole(dtInteger, v); }
    static TVariant Single(float v) { return Floating(dtSingle, v); }
    static TVariant Real(float v) { return Floating(dtReal, v); }
    static TVariant Double(double v) { return Floating(dtDouble, v); }
    static TVariant Extended(long double v) { return Floating(dtExtended, v); }
    static TVariant Comp(std::int64_t v) { return Whole(dtComp, v); }
    static TVariant Currency(TCurrency v) { return Whole(dtCurrency, v.Value); }
    static TVariant DateTime(TDateTime v) { return Floating(dtDateTime, v); }
    static TVariant String(std::string v);
    static TVariant Boolean(bool v) { return Whole(dtBoolean, v ? 1 : 0); }
    // The empty value of a type: 0, empty text or false; the 8-bit 0 for an unknown code.
    static TVariant Zero(int type);
    // A value of an integer code (or currency units, boolean 0/1), or of a floating code.
    static TVariant Whole(int type, std::int64_t v);
    static TVariant Floating(int type, long double v);

    int Type() const { return FType; }

    // Raw access; meaningful for the matching kind of code only.
    std::int64_t IntValue() const { return FInt; }  // integer codes, currency units, boolean 0/1
    long double FloatValue() const { return FFloat; }
    const std::string& Text() const { return FText; }

    // Conversions; false when the value does not convert (text that is no number, overflow, NaN).
    bool ToInt64(std::int64_t& out) const;  // floating values and currency are rounded
    bool ToFloat(long double& out) const;
    bool ToCurrency(TCurrency& out) const;
    bool ToBool(bool& out) const;
    std::string ToText() const;
    // Converts to a column's type: integer codes through a 32-bit integer (code 5 keeps the low
    // 32 bits of a 64-bit one), then narrowed to the code's width.
    bool ConvertTo(int type, TVariant& out) const;

    friend bool operator==(const TVariant& a, const TVariant& b) {
        return a.FType == b.FType && a.FInt == b.FInt && a.FFloat == b.FFloat && a.FText == b.FText;
    }

private:
    int FType = dtByte;
    std::int64_t FInt = 0;
    long double FFloat = 0;
    std::string FText;
};

// Shortest general form with "." as the decimal separator, at the precision of the value's type.
std::string FloatText(long double value, int type);
// A date-time as a time alone below 1, as date and time when it has a fraction, else a date alone.
std::string DateTimeText(TDateTime value);

}  // namespace lumenor
