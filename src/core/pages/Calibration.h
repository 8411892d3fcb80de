#pragma once
// The computations of the calibration buttons: measured errors into the meter's constants.
// Each gives nothing when the result is out of its field's range or the arithmetic fails.
#include <cstdint>
#include <optional>

namespace lumenor {

// Nearest integer, ties to even, in extended precision; nothing for NaN or infinities.
std::optional<long double> RoundEven(long double value);

std::optional<std::uint16_t> GainCorrection(std::uint16_t oldGain, double errorPercent);
std::optional<std::uint16_t> PhaseCorrection(double errorPercent);  // 16-bit two's complement

struct LowCurrentCorrection {
    std::uint32_t POffset = 0;
    std::uint16_t CorrComp = 0;
};
std::optional<LowCurrentCorrection> LowCurrentCorrectionFor(double errorPercent, std::uint32_t kv, int czConst);

std::optional<std::uint32_t> VoltageCoefficient(double v0, double vm, std::uint32_t oldKv);
// The 48-bit clock constant for a measured clock period: magnitude in bits 0-31, sign marker
// 0x0001 (zero or more) or 0xFFFF (negative) in bits 32-47.
std::optional<std::int64_t> ClockConstant(double period);

}  // namespace lumenor
