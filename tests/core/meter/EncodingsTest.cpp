/*
 * Checks the conversions between the meter's packed numbers and ordinary values, with no meter or
 * port involved. Fixed cases with known bit patterns pin down where each field lies, and round
 * trips then show that encoding and decoding undo each other. The fixed cases matter because a
 * pair of functions sharing the same wrong layout would still pass a round trip. Random trials use
 * constant seeds, so a failing value comes up again on the next run.
 */
#include "meter/Encodings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace lumenor {
namespace {

// Each nibble is a decimal digit and the last two are hundredths of a kWh: 0x00860915 reads as
// 860915, which is 8609.15. Nibbles above 9 are not rejected: 0xFFFFFFFF is 15 times 11111111
// hundredths, or 1666666.65.
TEST(Encodings, BcdEnergyValue) {
    const struct {
        std::uint32_t dw;
        double kwh;
    } cases[] = {
        {0x00860915, 8609.15},   // bytes 15 09 86 00
        {0x00000000, 0.0},
        {0xFFFFFFFF, 1666666.65},
        {0x99999999, 999999.99},
        {0x12345678, 123456.78},
        {0x00000001, 0.01},
        {0x00000010, 0.10},
        {0x00000100, 1.0},
        {0x10000000, 100000.0},
        {0x0000000A, 0.10},      // a nibble above 9 counts with its own value
        {0x00000A00, 10.0},
    };
    // Hundredths have no exact binary form, so values are compared within a margin far below the
    // smallest step of 0.01.
    for (const auto& c : cases) EXPECT_NEAR(GetBCDValueDW(c.dw), c.kwh, 1e-6) << std::hex << c.dw;
}

// From the top the code holds year minus 2000 in 6 bits, month in 4, day in 5, hour in 5, minute
// in 6 and second in 6. Six bits of year end at 63, hence 2063. Values that are no usable date
// give 0, which cannot be mistaken for a real one because month and day start at 1.
TEST(Encodings, ConvertDateTimeToPackedCode) {
    const struct {
        const char* name;
        TDateTime value;
        std::uint32_t code;
    } cases[] = {
        {"31.12.2013 23:59:58", EncodeDateTime(2013, 12, 31, 23, 59, 58), 0x373F7EFA},
        {"milliseconds are dropped", EncodeDateTime(2013, 12, 31, 23, 59, 58, 999), 0x373F7EFA},
        {"1.1.2001 00:00:00", EncodeDateTime(2001, 1, 1, 0, 0, 0), 0x04420000},
        {"7.3.2014 09:05:02", EncodeDateTime(2014, 3, 7, 9, 5, 2),
         14u << 26 | 3u << 22 | 7u << 17 | 9u << 12 | 5u << 6 | 2u},
        {"last year that fits: 2063", EncodeDateTime(2063, 6, 15, 12, 30, 0),
         63u << 26 | 6u << 22 | 15u << 17 | 12u << 12 | 30u << 6},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
        {"infinity", std::numeric_limits<double>::infinity(), 0},
        {"beyond the year 9999", 1e9, 0},
        {"before the year 1", -1e9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertDateTime(c.value), c.code);
    }
}

TEST(Encodings, PackedDateTimeRoundTrip) {
    const PackedDateTime p = DecodePackedDateTime(0x373F7EFA);
    EXPECT_EQ(p.Year, 2013);
    EXPECT_EQ(p.Month, 12);
    EXPECT_EQ(p.Day, 31);
    EXPECT_EQ(p.Hour, 23);
    EXPECT_EQ(p.Minute, 59);
    EXPECT_EQ(p.Second, 58);

    std::mt19937 rng(2001);
    for (int i = 0; i < 200; ++i) {
        // The year runs from 2001 to 2063, within the six bits of the code.
        const int y = 2001 + static_cast<int>(rng() % 63), m = 1 + static_cast<int>(rng() % 12);
        // The day is limited by the length of the month, so EncodeDateTime is given dates that
        // exist.
        const int d = 1 + static_cast<int>(rng() % static_cast<unsigned>(DaysInMonth(y, m)));
        const int hh = static_cast<int>(rng() % 24), nn = static_cast<int>(rng() % 60),
                  ss = static_cast<int>(rng() % 60);
        SCOPED_TRACE(std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y) + " " +
                     std::to_string(hh) + ":" + std::to_string(nn) + ":" + std::to_string(ss));
        const PackedDateTime q = DecodePackedDateTime(ConvertDateTime(EncodeDateTime(y, m, d, hh, nn, ss)));
        EXPECT_EQ(q.Year, y);
        EXPECT_EQ(q.Month, m);
        EXPECT_EQ(q.Day, d);
        EXPECT_EQ(q.Hour, hh);
        EXPECT_EQ(q.Minute, nn);
        EXPECT_EQ(q.Second, ss);
    }
}

// The day takes bits 0 to 4 and the month bits 5 to 8: 1 December is 12 * 32 + 1 = 0x0181. The
// largest date word, 31 December, is 0x019F, so real dates stay well below 0x0400, the lowest word
// tested as empty.
TEST(Encodings, HolidayDateWord) {
    EXPECT_TRUE(IsEmptyHolidaySlot(0xFFFF));
    EXPECT_TRUE(IsEmptyHolidaySlot(0x0400));
    EXPECT_FALSE(IsEmptyHolidaySlot(0x03FF));
    EXPECT_FALSE(IsEmptyHolidaySlot(0x0181));

    const HolidayDate dec1 = DecodeHolidayDate(0x0181);
    EXPECT_EQ(dec1.Day, 1);
    EXPECT_EQ(dec1.Month, 12);
    EXPECT_EQ(EncodeHolidayDate(1, 12), 0x0181);

    // All 372 pairs are tried, including ones such as 31 February, as the encoding does not look
    // at the calendar.
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= 31; ++d) {
            const std::uint16_t w = EncodeHolidayDate(d, m);
            EXPECT_FALSE(IsEmptyHolidaySlot(w));
            EXPECT_EQ(w & 0xFE00, 0) << "only bits 0-8 are used";
            const HolidayDate h = DecodeHolidayDate(w);
            EXPECT_EQ(h.Day, d);
            EXPECT_EQ(h.Month, m);
        }
    }
}

// The hour takes bits 0 to 4, the day bits 5 to 9, the month bits 10 to 13, and bit 15 marks a
// year without a change. For 0x2B83 that gives hour 3, day 28 and month 10. The flag leaves the
// date readable: 0x8C62 differs from 0x0C62 in that bit alone.
TEST(Encodings, SummerWinterWord) {
    const struct {
        std::uint16_t word;
        SummerWinterDate date;
    } cases[] = {
        {0x0C62, {2, 3, 3, false}},   // 3 March, 02:00
        {0x8C62, {2, 3, 3, true}},    // same date, no change that year
        {0x2B83, {3, 28, 10, false}}, // 28 October, 03:00
        {0x3000 | 31 << 5 | 23, {23, 31, 12, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const SummerWinterDate d = DecodeSummerWinter(c.word);
        EXPECT_EQ(d.Hour, c.date.Hour);
        EXPECT_EQ(d.Day, c.date.Day);
        EXPECT_EQ(d.Month, c.date.Month);
        EXPECT_EQ(d.NoChange, c.date.NoChange);
        EXPECT_EQ(EncodeSummerWinter(c.date), c.word);
    }
}

// 48 half hours at 3 bits each fill exactly 18 bytes. A slot stores its tariff minus 1, starting
// from the lowest bit of the first byte, so a day of tariff 1 is all zeros.
TEST(Encodings, TariffSlotPacking) {
    std::array<std::uint8_t, 48> tariffs;
    tariffs.fill(1);
    // Tariffs 1 to 8 store 0 to 7. The third slot, value 2, straddles the first two bytes, so byte
    // 0 is 1 << 3 plus 2 << 6 = 0x88.
    for (int k = 0; k < 8; ++k) tariffs[k] = static_cast<std::uint8_t>(k + 1);
    tariffs[47] = 8;  // half hour 48: bits 141-143
    std::array<std::uint8_t, 18> expected{};
    expected[0] = 0x88;
    expected[1] = 0xC6;
    expected[2] = 0xFA;
    expected[17] = 0xE0;
    EXPECT_EQ(PackTariffSlots(tariffs), expected);
    EXPECT_EQ(UnpackTariffSlots(expected), tariffs);

    // Half hour 9 opens the second group of three bytes.
    tariffs.fill(1);
    // Slot index 8 starts at bit 24, the lowest bit of byte 3, and tariff 2 stores 1 there.
    tariffs[8] = 2;
    expected.fill(0);
    expected[3] = 0x01;
    EXPECT_EQ(PackTariffSlots(tariffs), expected);

    // Three set bits are 7, which is tariff 8, so every bit pattern unpacks to a tariff from 1 to
    // 8.
    std::array<std::uint8_t, 18> allOnes;
    allOnes.fill(0xFF);
    std::array<std::uint8_t, 48> allEight;
    allEight.fill(8);
    EXPECT_EQ(UnpackTariffSlots(allOnes), allEight);

    std::mt19937 rng(48);
    for (int i = 0; i < 100; ++i) {
        for (auto& t : tariffs) t = static_cast<std::uint8_t>(1 + rng() % 8);
        ASSERT_EQ(UnpackTariffSlots(PackTariffSlots(tariffs)), tariffs) << "trial " << i;
    }
}

// Codes 2 and 3 both mean 2400, but encoding 2400 gives 2, so code 3 does not survive a round
// trip. A speed without a code yields nullopt.
TEST(Encodings, SpeedCodes) {
    EXPECT_EQ(SpeedFromCode(0), 9600);
    EXPECT_EQ(SpeedFromCode(1), 4800);
    EXPECT_EQ(SpeedFromCode(2), 2400);
    EXPECT_EQ(SpeedFromCode(3), 2400);
    EXPECT_EQ(CodeFromSpeed(9600), 0);
    EXPECT_EQ(CodeFromSpeed(4800), 1);
    EXPECT_EQ(CodeFromSpeed(2400), 2);
    EXPECT_EQ(CodeFromSpeed(19200), std::nullopt);
    EXPECT_EQ(CodeFromSpeed(0), std::nullopt);
}

TEST(Encodings, StateWordFields) {
    using namespace StateBit;
    // The single-tariff bit wins when both bits are set; with neither set the count is 4.
    EXPECT_EQ(TariffCount(SingleTariff | EightTariffs), 1);
    EXPECT_EQ(TariffCount(SingleTariff), 1);
    EXPECT_EQ(TariffCount(EightTariffs), 8);
    EXPECT_EQ(TariffCount(0), 4);
    EXPECT_EQ(TariffCount(~(SingleTariff | EightTariffs)), 4);

    // Neighbouring bits set on both sides of each field.
    const std::uint32_t word = MemoryWriteFault | 2u << 18 | 2u << 21 | EightTariffs;
    // The current tariff is held in bits 18 to 20 as its number minus 1, so the stored 2 reads as
    // 3. The speed code in bits 21 and 22 is returned as stored.
    EXPECT_EQ(CurrentTariff(word), 3);
    EXPECT_EQ(StateSpeedCode(word), 2);
    EXPECT_EQ(TariffCount(word), 8);
    EXPECT_EQ(CurrentTariff(0), 1);
    EXPECT_EQ(StateSpeedCode(0), 0);
    EXPECT_EQ(CurrentTariff(0xFFFFFFFF), 8);
    EXPECT_EQ(StateSpeedCode(0xFFFFFFFF), 3);
    EXPECT_EQ(CurrentTariff(7u << 18), 8);
    EXPECT_EQ(StateSpeedCode(1u << 21), 1);
}

}  // namespace
}  // namespace lumenor
