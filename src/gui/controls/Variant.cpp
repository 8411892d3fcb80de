/*
 * Converts a tagged value to other data types through a few common forms: a 64-bit whole, a long
 * double, currency units, a boolean or text. ConvertTo picks a converter by type code; that
 * converter calls the matching method of the source value, which reads whichever of FInt, FFloat
 * and FText its own type uses, and then builds the result with the target type's factory. Failure
 * travels back as false, and the converters assign out only on success.
 */
#include "Variant.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace lumenor {
namespace {

constexpr long double Int64Bound = 9223372036854775808.0L;  // 2^63
constexpr std::int64_t CurrencyScale = 10000;

bool RoundToInt64(long double x, std::int64_t& out) {
    if (!std::isfinite(x)) return false;
    // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const long double r = std::nearbyint(x);
    // -2^63 fits into 64 bits but 2^63 does not, so the lower bound is allowed and the upper one
    // is not. Casting a value outside this range would be undefined.
    if (r < -Int64Bound || r >= Int64Bound) return false;
    out = static_cast<std::int64_t>(r);
    return true;
}

std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Whole text as a decimal number, never by the process locale.
bool ParseNumber(std::string_view text, long double& out) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // All of the text must be used up, so "12abc" fails. The isfinite test turns down "inf" and
    // "nan", which from_chars accepts.
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out);
}

bool ParseWhole(std::string_view text, std::int64_t& out) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Reading as an integer first keeps all 64 bits of large numbers. Text such as "2.5" stops at
    // the point and takes the floating path below, which rounds it to 2; "1e3" gives 1000 the same
    // way.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (!text.empty() && ec == std::errc{} && end == text.data() + text.size()) return true;
    long double value = 0;
    return ParseNumber(text, value) && RoundToInt64(value, out);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Setting bit 0x20 turns an ASCII capital into its small letter, 'T' (0x54) into 't' (0x74).
    // Against a letter only its two cases match, so the test is exact when one side is a plain
    // word such as "true".
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

std::string CurrencyText(std::int64_t units) {
    const bool negative = units < 0;
    // Magnitude in unsigned arithmetic so that the smallest value does not overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : units;
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / CurrencyScale);
    // Adding 10000 before dropping the first digit keeps the leading zeros of the fraction: 10500
    // units leave 500, which becomes "10500", then "0500", and the text ends up as "1.05".
    std::string fraction = std::to_string(magnitude % CurrencyScale + CurrencyScale).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

// The value must fit into 32 bits or the conversion fails, but the step to 8 or 16 bits just keeps
// the low bits: 300 as a byte gives 44.
bool ToNarrowInteger(const TVariant& v, int type, TVariant& out) {
    std::int64_t whole = 0;
    if (!v.ToInt64(whole) || whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max())
        return false;
    const auto i = static_cast<std::int32_t>(whole);
    // Indexed by type code. The null entries 0 and 5 are not reached, because Converters sends
    // neither code here.
    static constexpr std::array<TVariant (*)(std::int32_t), 7> Makers = {
        nullptr,
        [](std::int32_t x) { return TVariant::Byte(static_cast<std::uint8_t>(x)); },
        [](std::int32_t x) { return TVariant::ShortInt(static_cast<std::int8_t>(x)); },
        [](std::int32_t x) { return TVariant::Word(static_cast<std::uint16_t>(x)); },
        [](std::int32_t x) { return TVariant::SmallInt(static_cast<std::int16_t>(x)); },
        nullptr,
        [](std::int32_t x) { return TVariant::Integer(x); },
    };
    out = Makers[type](i);
    return true;
}

bool ToDWord(const TVariant& v, int, TVariant& out) {
    std::int64_t whole = 0;
    if (!v.ToInt64(whole)) return false;
    // The cast wraps modulo 2^32, so -1 becomes 4294967295.
    out = TVariant::DWord(static_cast<std::uint32_t>(whole));
    return true;
}

bool ToFloating(const TVariant& v, int type, TVariant& out) {
    long double f = 0;
    if (!v.ToFloat(f)) return false;
    if (type == dtSingle) out = TVariant::Single(static_cast<float>(f));
    else if (type == dtReal) out = TVariant::Real(static_cast<float>(f));
    else if (type == dtDouble) out = TVariant::Double(static_cast<double>(f));
    else if (type == dtDateTime) out = TVariant::DateTime(static_cast<double>(f));
    else out = TVariant::Extended(f);
    return true;
}

bool ToComp(const TVariant& v, int, TVariant& out) {
    std::int64_t whole = 0;
    if (!v.ToInt64(whole)) return false;
    out = TVariant::Comp(whole);
    return true;
}

bool ToCurrencyValue(const TVariant& v, int, TVariant& out) {
    TCurrency c;
    if (!v.ToCurrency(c)) return false;
    out = TVariant::Currency(c);
    return true;
}

bool ToStringValue(const TVariant& v, int, TVariant& out) {
    out = TVariant::String(v.ToText());
    return true;
}

bool ToBooleanValue(const TVariant& v, int, TVariant& out) {
    bool b = false;
    if (!v.ToBool(b)) return false;
    out = TVariant::Boolean(b);
    return true;
}

using Converter = bool (*)(const TVariant&, int, TVariant&);
// Indexed by data-type code.
constexpr std::array<Converter, 16> Converters = {
    nullptr,         ToNarrowInteger, ToNarrowInteger, ToNarrowInteger, ToNarrowInteger, ToDWord,
    ToNarrowInteger, ToFloating,      ToFloating,      ToFloating,      ToFloating,      ToComp,
    ToCurrencyValue, ToFloating,      ToStringValue,   ToBooleanValue,
};

}  // namespace

// Sets FInt alone and leaves FFloat and FText at their defaults. operator== compares all the
// fields, and TStrList packs a whole number into 8 bytes only when the other two are empty.
TVariant TVariant::Whole(int type, std::int64_t v) {
    TVariant r;
    r.FType = type;
    r.FInt = v;
    return r;
}

TVariant TVariant::Floating(int type, long double v) {
    TVariant r;
    r.FType = type;
    r.FFloat = v;
    return r;
}

TVariant TVariant::String(std::string v) {
    TVariant r;
    r.FType = dtString;
    r.FText = std::move(v);
    return r;
}

TVariant TVariant::Zero(int type) {
    if (!IsKnownDataType(type)) return {};
    if (type == dtString) return String({});
    return IsFloatType(type) ? Floating(type, 0) : Whole(type, 0);
}

bool TVariant::ToInt64(std::int64_t& out) const {
    if (FType == dtString) return ParseWhole(FText, out);
    // Units are scaled down before rounding, so 15000 units count as 1.5 and give 2.
    if (FType == dtCurrency) return RoundToInt64(static_cast<long double>(FInt) / CurrencyScale, out);
    if (IsFloatType(FType)) return RoundToInt64(FFloat, out);
    out = FInt;
    return true;
}

bool TVariant::ToFloat(long double& out) const {
    if (FType == dtString) return ParseNumber(FText, out);
    if (FType == dtCurrency) out = static_cast<long double>(FInt) / CurrencyScale;
    else if (IsFloatType(FType)) out = FFloat;
    else out = static_cast<long double>(FInt);
    return true;
}

bool TVariant::ToCurrency(TCurrency& out) const {
    // Units are copied directly, since a detour through floating point could lose low digits where
    // long double is no wider than double.
    if (FType == dtCurrency) {
        out.Value = FInt;
        return true;
    }
    long double f = 0;
    // Scaling before rounding keeps four decimals: 1.23456 becomes 12345.6 and then 12346 units.
    return ToFloat(f) && RoundToInt64(f * CurrencyScale, out.Value);
}

bool TVariant::ToBool(bool& out) const {
    if (FType == dtString) {
        if (EqualsNoCase(Trimmed(FText), "true") || EqualsNoCase(Trimmed(FText), "false")) {
            out = EqualsNoCase(Trimmed(FText), "true");
            return true;
        }
        long double f = 0;
        if (!ParseNumber(FText, f)) return false;
        out = f != 0;
        return true;
    }
    if (IsFloatType(FType)) {
        // NaN compares unequal to 0 and would otherwise come out as true.
        if (std::isnan(FFloat)) return false;
        out = FFloat != 0;
        return true;
    }
    out = FInt != 0;
    return true;
}

std::string TVariant::ToText() const {
    if (FType == dtString) return FText;
    // Boolean, currency and date-time are handled before the general cases, which would print
    // their bare numbers, for instance 15000 in place of 1.5 for currency.
    if (FType == dtBoolean) return FInt ? "True" : "False";
    if (FType == dtCurrency) return CurrencyText(FInt);
    if (FType == dtDateTime) return DateTimeText(static_cast<TDateTime>(FFloat));
    if (IsFloatType(FType)) return FloatText(FFloat, FType);
    return std::to_string(FInt);
}

bool TVariant::ConvertTo(int type, TVariant& out) const {
    // The check has to come first, because the code indexes a table of 16 entries whose entry 0 is
    // null.
    return IsKnownDataType(type) && Converters[type](*this, type, out);
}

std::string FloatText(long double value, int type) {
    char buf[64];
    std::to_chars_result r{};
    if (type == dtSingle || type == dtReal)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    else if (type == dtExtended)
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 18);
    else
        r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

std::string DateTimeText(TDateTime value) {
    // Tested before the fraction, so 0.5 gives a time alone. Negative values take this branch too.
    if (value < 1) return FormatDateTime("hh:nn:ss", value);
    if (value != std::trunc(value)) return FormatDateTime("dd.mm.yyyy hh:nn:ss", value);
    return FormatDateTime("dd.mm.yyyy", value);
}

}  // namespace lumenor
