// Group commands: frames of kind 0x52 to a group address, never answered; the simulated meter acts
// on them only for its own group address and level-1 group password.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/meter/CommandFixture.h"
#include "meter/Encodings.h"
#include "meter/Password.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;

// These tests use StartSim instead of StartOpen, because a group command carries its own password
// and needs no opened access.
class GroupCommandsTest : public CommandFixture {};

// Returns the password by value, so it can be written inline as a command argument.
Password8 Pass(const char* text) {
    Password8 p{};
    PasswordFromText(text, p);
    return p;
}

// Turns a password into a byte string that can be joined with the rest of an expected payload.
WireBytes PassBytes(const Password8& p) { return WireBytes(p.begin(), p.end()); }

TEST_F(GroupCommandsTest, RequestBytesOnTheWireAndNoAnswer) {
    StartSim();
    const Password8 pass = Pass("11111111"), other = Pass("secret");
    Meter& m = Commands();
    struct Case {
        const char* name;
        std::function<ExchangeResult()> send;
        std::uint8_t code;
        WireBytes tail;  // after the authorising password
    } cases[] = {
        {"group password 1", [&] { return m.WriteGroupPassword1(258, pass, other); }, 0x40, PassBytes(other)},
        {"group password 2", [&] { return m.WriteGroupPassword2(258, pass, other); }, 0x41, PassBytes(other)},
        {"group address", [&] { return m.WriteGroupAddress(258, pass, 1000); }, 0x42, BytesOf("E8 03")},
        {"clock: second, minute, hour", [&] { return m.WriteGroupCorrectClock(258, pass, 13, 14, 15); }, 0x43,
         BytesOf("0F 0E 0D")},
        {"speed 2400", [&] { return m.WriteGroupUartSpeed(258, pass, 2); }, 0x44, BytesOf("02")},
        {"no summer/winter change", [&] { return m.WriteGroupSumWinTime(258, pass, 0x8C62, 0xA865); }, 0x45,
         BytesOf("62 8C 65 A8")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SendUnanswered(c.send));
        EXPECT_EQ(Sent(c.code), Join(PassBytes(pass), c.tail));
    }
    const WireBytes frame = Frame(0x42);
    ASSERT_GE(frame.size(), 21u);
    EXPECT_EQ(WireBytes(frame.begin(), frame.begin() + 18), Join(Join(BytesOf("F7 52 02 01 00 00 42"), PassBytes(pass)), BytesOf("E8 03 83")));
    EXPECT_EQ(frame.back(), 0x8C);
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(GroupCommandsTest, GroupAddress0x0080TravelsEscaped) {
    sim::SimState state = sim::DefaultState();
    // The low byte of this address is 80, which has to travel as the pair 80 00. The group
    // therefore takes three bytes on the line, 80 00 00, before the two zero bytes and code 44.
    state.GroupAddress = 0x0080;
    StartSim(state);
    ASSERT_TRUE(SendUnanswered([&] { return Commands().WriteGroupUartSpeed(0x0080, Pass("11111111"), 1); }));
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u) << "an empty line and the request, no answer";
    EXPECT_THAT(lines[1], HasSubstr("\tЗапрос:\tF7 52 80 00 00 00 00 44 "));
    const WireBytes frame = Frame(0x44);
    ASSERT_GE(frame.size(), 8u);
    EXPECT_EQ(WireBytes(frame.begin(), frame.begin() + 8), BytesOf("F7 52 80 00 00 00 00 44"));
    // The speed change shows that the receiving side turned the pair back into a single byte and
    // recognised its group.
    EXPECT_EQ(StateSpeedCode(MeterState().StateBits), 1) << "the meter of that group took it";
}

TEST_F(GroupCommandsTest, NothingIsSentWithoutAnOpenPort) {
    StartSim(sim::DefaultState(), false);
    EXPECT_FALSE(Commands().WriteGroupAddress(258, Pass("11111111"), 1000));
    // The port is opened and another command sent, so that a frame held back from the first
    // attempt would now show up. Exactly one frame must arrive, and the failed attempt raises no
    // box.
    ASSERT_TRUE(session->Link.Start());
    ASSERT_TRUE(SendUnanswered([&] { return Commands().WriteGroupUartSpeed(258, Pass("11111111"), 1); }));
    EXPECT_EQ(FramesSeen(), 1);
    EXPECT_TRUE(Sent(Cmd::WriteGroupAddress).empty());
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(GroupCommandsTest, OnlyTheRightGroupAddressAndPasswordChangeTheMeter) {
    StartSim();
    // The accepted case has to be last, because it moves the meter to group 1000 and 258 would no
    // longer reach it. All three sends succeed, so the difference can be seen in the meter's state
    // alone.
    struct Case {
        const char* name;
        Word group;
        const char* password;
        Word expected;
    } cases[] = {
        {"another group", 259, "11111111", 258},
        {"level-2 group password", 258, "22222222", 258},
        {"right group and password", 258, "11111111", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SendUnanswered([&] { return Commands().WriteGroupAddress(c.group, Pass(c.password), 1000); }));
        EXPECT_EQ(MeterState().GroupAddress, c.expected);
    }
}

TEST_F(GroupCommandsTest, EachCommandChangesItsPart) {
    StartSim();
    const Password8 pass = Pass("11111111");
    Meter& m = Commands();
    const std::function<ExchangeResult()> commands[] = {
        [&] { return m.WriteGroupCorrectClock(258, pass, 3, 4, 5); },
        [&] { return m.WriteGroupUartSpeed(258, pass, 2); },
        [&] { return m.WriteGroupSumWinTime(258, pass, 0x8C62, 0xA865); },
        [&] { return m.WriteGroupPassword2(258, pass, Pass("newpass2")); },
        [&] { return m.WriteGroupPassword1(258, pass, Pass("newpass1")); },
        [&] { return m.WriteGroupAddress(258, pass, 1000); },  // the old password no longer opens the group
    };
    for (const auto& command : commands) ASSERT_TRUE(SendUnanswered(command));
    const sim::SimState state = MeterState();
    DateTimeParts clock;
    ASSERT_TRUE(DecodeDateTime(sim::MeterNow(state), clock));
    EXPECT_EQ(clock.hour, 3);
    EXPECT_EQ(clock.minute, 4);
    EXPECT_EQ(StateSpeedCode(state.StateBits), 2);
    const auto& thisYear = state.SummerWinter.at(clock.year - 2000);
    EXPECT_EQ(thisYear.Summer, 0x8C62);
    EXPECT_EQ(thisYear.Winter, 0xA865);
    EXPECT_EQ(state.GroupPassword1, Pass("newpass1"));
    EXPECT_EQ(state.GroupPassword2, Pass("newpass2"));
    EXPECT_EQ(state.GroupAddress, 258);
}

}  // namespace
}  // namespace lumenor::test
