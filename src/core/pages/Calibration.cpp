/*
 * Computes meter constants from measured errors, without any state. The work is done in long
 * double, rounded by RoundEven and then range-checked before it is narrowed to the field's type.
 * An empty result from rounding passes through InRange, so callers see one kind of failure.
 */
#include "pages/Calibration.h"

#include <cmath>

namespace lumenor {
namespace {

constexpr long double Pi = 3.141592653589793238462643383279502884L;
constexpr long double TwoPow32 = 4294967296.0L;

// The check precedes the cast because converting a floating value that does not fit is undefined.
// NaN would slip through these comparisons, but RoundEven has already turned it into nothing.
template <typename T>
std::optional<T> InRange(std::optional<long double> v, long double lo, long double hi) {
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return static_cast<T>(static_cast<std::int64_t>(*v));
}

}  // namespace

std::optional<long double> RoundEven(long double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const long double lower = std::floor(value);
    const long double diff = value - lower;
    // With floor, diff is never negative, even below zero: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
    // -2.
    if (diff > 0.5L) return lower + 1;
    if (diff < 0.5L) return lower;
    return std::fmod(lower, 2.0L) == 0 ? lower : lower + 1;
}

std::optional<std::uint16_t> GainCorrection(std::uint16_t oldGain, double errorPercent) {
    // An error of 2 percent divides by 1.02, so a gain of 10000 becomes 9804; -100 percent would
    // divide by zero.
    const long double divisor = static_cast<long double>(errorPercent) / 100 + 1;
    if (divisor == 0) return std::nullopt;
    return InRange<std::uint16_t>(RoundEven(oldGain / divisor), 0, 65535);
}

std::optional<std::uint16_t> PhaseCorrection(double errorPercent) {
    const long double cosine = 0.5L * (static_cast<long double>(errorPercent) / 100 + 1);
    // Outside -300 ... 100 percent acos has no result. No error gives cosine 0.5, 60 degrees and a
    // correction of 0.
    if (cosine < -1 || cosine > 1) return std::nullopt;
    const long double phi = std::acos(cosine) * 180 / Pi;
    const auto value = InRange<std::int16_t>(RoundEven((60 - phi) * 1048576 / 18000), -32768, 32767);
    if (!value) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<LowCurrentCorrection> LowCurrentCorrectionFor(double errorPercent, std::uint32_t kv, int czConst) {
    const long double e = errorPercent;
    LowCurrentCorrection r;
    if (e > 0) {
        const long double k = kv / (10 * TwoPow32);
        const long double p = czConst * 57.5L;
        if (k == 0 || p == 0) return std::nullopt;
        const long double ratio = 230 / k;
        const auto comp = InRange<std::uint16_t>(RoundEven(ratio * ratio * 100 / (4 * e * p)), 0, 65535);
        if (!comp) return std::nullopt;
        r.CorrComp = *comp;
    } else if (e < 0) {
        // Here e is negative, so the product turns positive: -2 percent with czConst 1600 gives
        // 1840.
        const auto offset = InRange<std::uint32_t>(RoundEven(-(0.575L * e) * czConst), 0, 4294967295.0L);
        if (!offset) return std::nullopt;
        r.POffset = *offset;
    }
    return r;
}

std::optional<std::uint32_t> VoltageCoefficient(double v0, double vm, std::uint32_t oldKv) {
    if (vm == 0) return std::nullopt;
    return InRange<std::uint32_t>(RoundEven(static_cast<long double>(v0) / vm * oldKv), 0, 4294967295.0L);
}

std::optional<std::int64_t> ClockConstant(double period) {
    const auto d = RoundEven(TwoPow32 * (static_cast<long double>(period) - 1));
    if (!d || std::fabs(*d) > 4294967295.0L) return std::nullopt;
    const auto magnitude = static_cast<std::uint64_t>(std::fabs(*d));
    // Sign and magnitude, not two's complement: a period of 0.5 gives magnitude 0x80000000 under
    // marker 0xFFFF.
    const std::uint64_t marker = *d >= 0 ? 0x0001 : 0xFFFF;
    return static_cast<std::int64_t>(marker << 32 | magnitude);
}

}  // namespace lumenor
