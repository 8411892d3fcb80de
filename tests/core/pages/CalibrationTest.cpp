// Measured errors into the meter's constants.
#include <gtest/gtest.h>

#include "pages/Calibration.h"
#include "pages/ParametersPage.h"

namespace lumenor::test {
namespace {

// The results follow old / (1 + error / 100), so an error of 100 percent halves the constant. Ties
// go to the even neighbour: 1.5 and 2.5 both give 2, and 3.5 gives 4. An expected -1 stands for no
// result: 40000 at -50 percent would be 80000, too large for 16 bits.
TEST(Calibration, GainHalvesWithTiesToEven) {
    const struct {
        std::uint16_t old;
        double error;
        int expected;
    } cases[] = {{1000, 0, 1000}, {3, 100, 2}, {5, 100, 2}, {7, 100, 4}, {40000, -50, -1}};
    for (const auto& c : cases) {
        const auto v = GainCorrection(c.old, c.error);
        if (c.expected < 0) {
            EXPECT_FALSE(v) << c.old << " " << c.error;
        } else {
            ASSERT_TRUE(v);
            EXPECT_EQ(*v, c.expected) << c.old << " " << c.error;
        }
    }
}

TEST(Calibration, PhaseIsTwosComplement) {
    EXPECT_EQ(PhaseCorrection(0), 0);
    EXPECT_EQ(PhaseCorrection(1), 19);
    // In 16 bits -19 is stored as 65536 - 19 = 65517.
    EXPECT_EQ(PhaseCorrection(-1), static_cast<std::uint16_t>(-19));
    EXPECT_EQ(PhaseCorrection(20), 400);
}

// The sign of the error picks the constant: a negative error sets POffset, a positive one
// CorrComp, and the other is zero. No error clears both.
TEST(Calibration, LowCurrentUsesOffsetOrCompensation) {
    auto zero = LowCurrentCorrectionFor(0, 0x12345678, 13492);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->POffset, 0u);
    EXPECT_EQ(zero->CorrComp, 0u);
    auto negative = LowCurrentCorrectionFor(-10, 0x12345678, 13492);
    ASSERT_TRUE(negative);
    // This is above 65535, so the offset needs more than 16 bits, unlike the compensation, which
    // is refused beyond that.
    EXPECT_EQ(negative->POffset, 77579u);
    EXPECT_EQ(negative->CorrComp, 0u);
    // kv = 2^31 / (10 * 2^32) = 0.05: (230 / 0.05)^2 * 100 / (4 * 1 * 13492 * 57.5) = 681.9
    auto positive = LowCurrentCorrectionFor(1, 2147483648u, 13492);
    ASSERT_TRUE(positive);
    EXPECT_EQ(positive->CorrComp, 682u);
    EXPECT_EQ(positive->POffset, 0u);
    EXPECT_FALSE(LowCurrentCorrectionFor(5, 0, 13492)) << "a zero coefficient cannot be divided by";
    EXPECT_FALSE(LowCurrentCorrectionFor(0.01, 1000, 13492)) << "beyond 65535";
}

TEST(Calibration, VoltageAndClock) {
    EXPECT_EQ(VoltageCoefficient(230, 230, 0x12345678), 0x12345678u);
    // Scaling the largest 32-bit coefficient by 500 overflows, so there is no result.
    EXPECT_FALSE(VoltageCoefficient(500, 1, 0xFFFFFFFF));
    // The upper part is the sign of the deviation from 1, either 1 or 0xFFFF for -1, and the low
    // 32 bits are its size. For both 1.1 and 0.9 that size is 0.1 * 2^32 = 429496729.6, rounded
    // up.
    EXPECT_EQ(ClockConstant(1.0), std::int64_t{1} << 32);
    EXPECT_EQ(ClockConstant(1.1), (std::int64_t{1} << 32) | 429496730);
    EXPECT_EQ(ClockConstant(0.9), (std::int64_t{0xFFFF} << 32) | 429496730);
    EXPECT_NEAR(ClockPeriod(*ClockConstant(1.1)), 1.1, 1e-9);
    EXPECT_NEAR(ClockPeriod(*ClockConstant(0.9)), 0.9, 1e-9);
    EXPECT_DOUBLE_EQ(ClockPeriod((std::int64_t{0xFFFF} << 32) | 0x80000000), 0.5);
    // With a sign of zero nothing is added, so an all-zero constant means a period of exactly 1.
    EXPECT_DOUBLE_EQ(ClockPeriod(0), 1.0);
}

}  // namespace
}  // namespace lumenor::test
