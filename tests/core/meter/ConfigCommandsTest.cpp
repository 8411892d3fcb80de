// Setup commands against the simulated meter: their bytes on the wire and what they change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/meter/CommandFixture.h"
#include "meter/Encodings.h"
#include "meter/Password.h"

namespace lumenor::test {
namespace {

using ::testing::ElementsAre;

// The tests here open access with StartOpen before their first command, then use target to address
// the meter.
class ConfigCommandsTest : public CommandFixture {
protected:
    // Reads the counter state and hands back its bit word. A failed read is recorded without
    // stopping the caller, because ASSERT macros cannot be used in a function that returns a
    // value.
    Cardinal StateWord() {
        Cardinal bits = 0;
        Word w = 0;
        // One variable receives the five Word outputs, since no test here looks at them.
        EXPECT_TRUE(Commands().ReadCounterState(target, bits, w, w, w, w, w));
        return bits;
    }
};

TEST_F(ConfigCommandsTest, RequestBytesOnTheWire) {
    StartOpen();
    Password8 p1{}, p2{};
    PasswordFromText("abc", p1);
    PasswordFromText("level2pw", p2);
    // The third field is the hour, followed by year from 2000, month and day, so this is 03:04:05
    // on 10 March 2014. The bytes leave in field order.
    const TCounterDateTime clock{5, 4, 3, 14, 3, 10, 0};
    Meter& m = Commands();
    // The first argument of WriteCounterSetupVars is a mask: bit 0 selects the tariff count, bit 1
    // the relay mode, bit 2 the speed. Unselected values are left out of the payload, so mask 4
    // with speed 2 gives 04 02, while mask 7 sends all three in bit order. Numbers go low byte
    // first: 1000 is 0x03E8 and travels as E8 03.
    const WireCase cases[] = {
        {"speed alone", [&] { return m.WriteCounterSetupVars(target, 4, 0, 0, 2); }, 0x13, BytesOf("04 02")},
        {"eight tariffs", [&] { return m.WriteCounterSetupVars(target, 1, 8, 0, 0); }, 0x13, BytesOf("01 08")},
        {"relay mode", [&] { return m.WriteCounterSetupVars(target, 2, 0, 0x25, 0); }, 0x13, BytesOf("02 25")},
        {"all three", [&] { return m.WriteCounterSetupVars(target, 7, 4, 0x25, 1); }, 0x13, BytesOf("07 04 25 01")},
        {"system number", [&] { return m.WriteCounterSetupSysNumber(target, 25425792); }, 0x14, BytesOf("80 F7 83 01")},
        {"password 1", [&] { return m.WriteCounterSetupPersonalPassword1(target, p1); }, 0x15, BytesOf("61 62 63 00*5")},
        {"password 2", [&] { return m.WriteCounterSetupPersonalPassword2(target, p2); }, 0x16,
         BytesOf("6C 65 76 65 6C 32 70 77")},
        {"clock", [&] { return m.WriteCounterSetupDateTime(target, clock); }, 0x17, BytesOf("05 04 03 0E 03 0A 00")},
        {"load on", [&] { return m.WriteCounterRelayHandle(target, 5); }, 0x1A, BytesOf("05")},
        {"load off", [&] { return m.WriteCounterRelayHandle(target, 0); }, 0x1A, BytesOf("00")},
        {"limits", [&] { return m.WriteCounterVars(target, 1000, 50, 3, 4); }, 0x1C, BytesOf("E8 03 32 00 03 00 04")},
    };
    ExpectOnTheWire(cases);
    // 25425792 is 0x0183F780, chosen because its bytes 80, F7 and 83 all need escaping. On the
    // line they become 80 00, 80 03 and 80 01, while 01 stays as it is. The table above compares
    // the payload before escaping, so the raw frame is searched here.
    const WireBytes frame = Frame(0x14);
    const WireBytes escaped = BytesOf("80 00 80 03 80 01 01");
    EXPECT_NE(std::search(frame.begin(), frame.end(), escaped.begin(), escaped.end()), frame.end())
        << "three of the system number's bytes travel as escape pairs";
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ConfigCommandsTest, SummerWinterWriteLimitsTheRangeAndPicksEntriesByIndex) {
    // Builds a table in the order given, with words that carry their year: 13 gets Summer 0x0C0D
    // and Winter 0x280D, so a wrongly picked entry shows in the bytes.
    const auto table = [](std::initializer_list<int> years) {
        TCounterSummerWinterDates t;
        for (const int y : years) t.Items[t.Count++] = {y, static_cast<Word>(0x0C00 + y), static_cast<Word>(0x2800 + y)};
        return t;
    };
    // The four bytes one entry takes on the wire, each word low byte first: year 13 gives 0D 0C 0D
    // 28.
    const auto words = [](int year) { return WireBytes{static_cast<Byte>(year), 0x0C, static_cast<Byte>(year), 0x28}; };
    TCounterSummerWinterDates run;
    // Nineteen entries, well over the ten that one command may carry.
    for (int y = 12; y <= 30; ++y) run.Items[run.Count++] = {y, static_cast<Word>(0x0C00 + y), static_cast<Word>(0x2800 + y)};
    TCounterSummerWinterDates repeated = table({12, 12, 13});
    repeated.Items[0].Summer = repeated.Items[0].Winter = 0x1111;  // an earlier entry of year 12
    // The second year byte is cut along with the entries: asking for 12 to 30 sends 0C 15, which
    // is 12 to 21.
    WireBytes tenYears = BytesOf("0C 15");
    for (int y = 12; y <= 21; ++y) tenYears = Join(tenYears, words(y));
    // Entries are taken by their position in the table, from the first year's index to the last
    // year's. That is why 13 to 12 works on a table in falling order, and why a last year missing
    // from the table leaves just the first year's entry, even though 13 is there too. An empty
    // table still sends the two year bytes.
    struct Case {
        const char* name;
        TCounterSummerWinterDates table;
        Byte year1, year2;
        WireBytes bytes;
    } cases[] = {
        {"two years", table({12, 13}), 12, 13, Join(BytesOf("0C 0D"), Join(words(12), words(13)))},
        {"at most ten years", run, 12, 30, tenYears},
        {"last year missing from the table", table({12, 13, 25}), 12, 21, Join(BytesOf("0C 15"), words(12))},
        {"years in falling order", table({13, 12}), 13, 12, Join(BytesOf("0D 0C"), Join(words(13), words(12)))},
        {"empty table", table({}), 12, 13, BytesOf("0C 0D")},
        {"a repeated year counts from its last entry", repeated, 12, 13, Join(BytesOf("0C 0D"), Join(words(12), words(13)))},
    };
    StartOpen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Commands().WriteCounterSummerWinterDates(target, c.year1, c.year2, c.table));
        EXPECT_EQ(Sent(Cmd::WriteCounterSummerWinterDates), c.bytes);
    }
    // Year 21 was sent in the ten-year case alone, so finding it here shows that the later,
    // shorter writes did not remove it.
    const sim::SimState state = MeterState();
    EXPECT_EQ(state.SummerWinter.at(21).Summer, 0x0C00 + 21) << "the meter keeps the years it was sent";
}

TEST_F(ConfigCommandsTest, ModeWritesShowInTheStateWord) {
    StartOpen();
    // The rows build on each other, because a write changes just the fields its mask selects. The
    // count of 4 from the third row is still expected in the two rows after it, and relay mode
    // 0x25 outlives the speed write.
    struct Case {
        Byte status, tariffs, relayMode, speed;
        int tariffCount, relayBits, speedCode;
    } cases[] = {
        {1, 1, 0, 0, 1, 0, 0}, {1, 8, 0, 0, 8, 0, 0}, {1, 4, 0, 0, 4, 0, 0},
        {2, 0, 0x25, 0, 4, 0x25, 0}, {4, 0, 0, 2, 4, 0x25, 2}, {7, 8, 0x12, 1, 8, 0x12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ASSERT_TRUE(Commands().WriteCounterSetupVars(target, c.status, c.tariffs, c.relayMode, c.speed));
        const Cardinal bits = StateWord();
        EXPECT_EQ(TariffCount(bits), c.tariffCount);
        // The relay mode sits in bits 7 to 12 of the state word, six bits wide, hence the mask
        // 0x3F.
        EXPECT_EQ(bits >> 7 & 0x3F, static_cast<Cardinal>(c.relayBits));
        EXPECT_EQ(StateSpeedCode(bits), c.speedCode);
    }
    // 0 disconnects the load and 5 connects it again; the state bit has the opposite sense and is
    // set while the load is off.
    ASSERT_TRUE(Commands().WriteCounterRelayHandle(target, 0));
    EXPECT_TRUE(StateWord() & StateBit::RelayDisconnected);
    ASSERT_TRUE(Commands().WriteCounterRelayHandle(target, 5));
    EXPECT_FALSE(StateWord() & StateBit::RelayDisconnected);

    // Tariff counts 1, 4 and 8 were accepted above. A refusal gives two boxes, first the reason
    // and then the title of the command; comparing the whole list also shows that the earlier
    // writes raised none.
    EXPECT_FALSE(OneTry([&] { return Commands().WriteCounterSetupVars(target, 1, 3, 0, 0); })) << "three tariffs is no mode";
    EXPECT_THAT(ui.Boxes(), ElementsAre("error: Неверная информация в поле \"Данные\"",
                                        "error: Ошибка команды \"Записать переменные для настройки режимов работы "
                                        "счетчика\""));
}

TEST_F(ConfigCommandsTest, LimitsSystemNumberAndClockStick) {
    StartOpen();
    ASSERT_TRUE(Commands().WriteCounterVars(target, 1000, 50, 3, 4));
    Word limPwr = 0, limEng = 0, timeOff = 0;
    Byte fine = 0;
    ASSERT_TRUE(Commands().ReadCounterVars(target, limPwr, limEng, timeOff, fine));
    EXPECT_THAT((std::vector<int>{limPwr, limEng, timeOff, fine}), ElementsAre(1000, 50, 3, 4));

    ASSERT_TRUE(Commands().WriteCounterSetupSysNumber(target, 4242));
    EXPECT_EQ(MeterState().SystemNumber, 4242u);

    // The time is set to a whole minute and the seconds are not compared, so a few seconds passing
    // before the read cannot change the result.
    ASSERT_TRUE(Commands().WriteCounterSetupDateTime(target, {0, 0, 12, 14, 3, 10, 0}));
    TCounterDateTime clock;
    ASSERT_TRUE(Commands().ReadCounterDateTime(target, clock));
    EXPECT_EQ((std::vector<int>{clock.Year, clock.Month, clock.Day, clock.Hour, clock.Min}),
              (std::vector<int>{14, 3, 10, 12, 0}));
    EXPECT_EQ(MeterState().Events.back().Type, 5) << "setting the clock is logged";
}

TEST_F(ConfigCommandsTest, PersonalPasswordsChangeAccess) {
    StartOpen();
    Password8 level2{};
    PasswordFromText("level2pw", level2);
    // The new password takes effect at the next opening, so access is closed first and then
    // requested anew.
    ASSERT_TRUE(Commands().WriteCounterSetupPersonalPassword2(target, level2));
    ASSERT_TRUE(Commands().CloseCounter(target));

    Challenge challenge{};
    Cardinal reported = 0;
    // 9 is no level used here, so an output left unwritten cannot pass for a refusal or a grant.
    Byte granted = 9;
    ASSERT_TRUE(Commands().CheckCounter(target, 2, challenge, reported));
    // OpenCounter succeeds even with a wrong password, as the exchange itself worked; the refusal
    // shows in the granted level of 0.
    ASSERT_TRUE(Commands().OpenCounter(target, 2, GetAccessCode(challenge, session->Password), granted));
    EXPECT_EQ(granted, 0) << "the old password no longer opens level 2";
    // The access code is computed from the challenge and the password, so the second attempt asks
    // for a challenge and uses that one.
    ASSERT_TRUE(Commands().CheckCounter(target, 2, challenge, reported));
    ASSERT_TRUE(Commands().OpenCounter(target, 2, GetAccessCode(challenge, level2), granted));
    EXPECT_EQ(granted, 2);
}

}  // namespace
}  // namespace lumenor::test
