// Several simulated meters on one line: each answers only its own numbers, a group frame reaches
// them all, and answers to address 0 collide into bytes no receiver takes for an answer.
#include <gtest/gtest.h>

#include "SimLine.h"
#include "SimOptions.h"
#include "core/meter/CommandFixture.h"
#include "meter/Password.h"

namespace lumenor::test {
namespace {

// The numbers sim::DefaultState() must carry, since the cases below count up from them. On a line
// of several meters, meter k has FirstSerial + k and FirstSystem + k, so the third has 3141594 and
// 25425794.
constexpr std::uint32_t FirstSerial = 3141592, FirstSystem = 25425792;
constexpr std::uint8_t CheckCode = 0x00;

// Runs the heard bytes through the receiver's own CheckInBuffer and keeps only the word it
// returns; the decoded bytes and both lengths are dropped. The word carries an error flag beside
// the state, so callers take it apart with StateOf and HasErrorFlag.
std::uint32_t DecodedState(const Bytes& heard) {
    std::size_t dataLength = 0, length = 0;
    std::vector<std::uint8_t> decoded(MaxDecodedFrame);
    return CheckInBuffer(heard, dataLength, decoded, length);
}

class SimLineTest : public CommandFixture {
protected:
    void StartThree() { StartLine(sim::LineOfMeters(sim::DefaultState(), 3)); }
    // Reads the count under the meter lock and lets go of it on return. A caller must not hold
    // MeterLock() already: a std::mutex cannot be locked twice by one thread.
    int Checks(std::size_t meter) {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        return simulator->Meter(meter).RequestCount(CheckCode);
    }
};

TEST_F(SimLineTest, EachMeterAnswersOnlyItsOwnNumbersAndAllAnswerAddressZeroAtOnce) {
    StartThree();
    session->Settings.MaxTimeout = 300;  // the collision and the absent meter are waited out
    // The rows run in order on one simulator and must stay in order: checks are running totals,
    // answers count for the row alone. After the first three rows each meter has been asked once,
    // {1, 1, 1}; the absent serial adds nothing, and address 0 adds one to each, {2, 2, 2}.
    const struct {
        const char* name;
        MeterTarget target;
        std::uint32_t answeredBy;  // 0: no good answer
        std::array<int, 3> checks;  // check requests each meter took as its own, so far
        std::uint64_t answers;      // answers heard on the line: a collision is one
    } cases[] = {
        {"second by serial", MeterTarget::BySerial(FirstSerial + 1), FirstSerial + 1, {0, 1, 0}, 1},
        {"third by system", MeterTarget::BySystem(FirstSystem + 2), FirstSerial + 2, {0, 1, 1}, 1},
        {"first by serial", MeterTarget::BySerial(FirstSerial), FirstSerial, {1, 1, 1}, 1},
        {"none by that serial", MeterTarget::BySerial(FirstSerial + 3), 0, {1, 1, 1}, 0},
        {"address 0: all of them", MeterTarget{}, 0, {2, 2, 2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts() runs on from row to row, so the row's own answers are the difference from this
        // reading.
        const auto answersBefore = simulator->Counts().Answers;
        Challenge challenge{};
        Cardinal serial = 0;
        const ExchangeResult result = Commands().CheckCounter(c.target, 1, challenge, serial);
        // An absent meter and a collision both end as NoAnswer; the count of answers on the line,
        // 0 against 1, is what tells them apart.
        EXPECT_EQ(result.Outcome, c.answeredBy ? ExchangeOutcome::Done : ExchangeOutcome::NoAnswer);
        if (c.answeredBy) {
            EXPECT_EQ(serial, c.answeredBy);
        }
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(Checks(k), c.checks[k]) << "meter " << k;
        EXPECT_EQ(simulator->Counts().Answers - answersBefore, c.answers);
    }
}

TEST_F(SimLineTest, GroupFrameIsAppliedByEveryMeterOfTheGroup) {
    // The first three keep the default group address, the 258 the write is sent to. Only the
    // fourth is moved, to 259, so it hears the same frame but must leave its state alone.
    std::vector<sim::SimState> states = sim::LineOfMeters(sim::DefaultState(), 4);
    states[3].GroupAddress = 259;
    StartLine(states);
    Password8 pass{};
    PasswordFromText("11111111", pass);
    ASSERT_TRUE(SendUnanswered([&] { return Commands().WriteGroupAddress(258, pass, 1000); }));
    // Taken only once the frame is out, and held across the reads of all four meters.
    std::lock_guard<std::mutex> guard(simulator->MeterLock());
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(simulator->Meter(k).State().GroupAddress, 1000) << "meter " << k;
    EXPECT_EQ(simulator->Meter(3).State().GroupAddress, 259) << "another group's meter";
}

// A request frame as the meters on the line take it off the wire.
std::vector<std::vector<std::uint8_t>> Heard(sim::SimLine& line, std::uint8_t kind, std::uint32_t address,
                                             std::uint8_t code) {
    // Goes straight to SimLine::Handle, with no serial port between, so a test sees the raw bytes
    // of each write. The request carries no data; the line is given it in both forms, plain and
    // encoded.
    const std::vector<std::uint8_t> plain = BuildPlainFrame(kind, address, code, {});
    std::vector<std::uint8_t> encoded;
    CheckOutBuffer(plain, 0, encoded);
    return line.Handle(plain, 0, encoded);
}

// Two meters whose check answers differ in one bit of the serial number and in the checksum: a
// bitwise OR of them would be the second meter's good answer.
TEST(SimLineCollision, AnswersToAddressZeroAreNeverAGoodFrame) {
    for (const int meters : {2, 3}) {
        SCOPED_TRACE(meters);
        sim::SimLine line(sim::LineOfMeters(sim::DefaultState(), meters));
        for (std::uint8_t code : {CheckCode, std::uint8_t{0x01}}) {  // the check, and a read refused without access
            // The same request goes out twice: to address 0, where all the meters answer together,
            // and then to the first meter alone, whose single answer gives the length to compare
            // with.
            const auto writes = Heard(line, KindSerial, 0, code);
            ASSERT_EQ(writes.size(), 1u) << "one collision";
            const auto alone = Heard(line, KindSerial, FirstSerial, code);
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_EQ(writes[0].size(), alone[0].size()) << "as long as the answers that collided";
            const std::uint32_t decoded = DecodedState(writes[0]);
            // Ruling out Complete is not enough, as BadChecksum and a refusal would pass that
            // check too; each is therefore ruled out by itself.
            EXPECT_NE(StateOf(decoded), Complete);
            EXPECT_NE(StateOf(decoded), BadChecksum) << "a frame that ends is not what a fight leaves";
            EXPECT_FALSE(HasErrorFlag(decoded)) << "nor a refusal";
        }
    }
}

// Collide passes a byte only while all the answers agree on it. From the first difference it gives
// 0x00 up to the length of the longest answer, even where later bytes match again: the shared 0x8C
// in the second row is lost. An answer that has ended counts as a difference, so in the third row
// the one-byte answer breaks the line from the second byte on, though the other two still agree on
// 0xA0.
TEST(SimLineCollision, OverlappingBytesPassWhileTheAnswersAgree) {
    const struct {
        const char* name;
        std::vector<Bytes> answers;
        Bytes heard;
    } cases[] = {
        {"identical answers overlap cleanly",
         {{0xF7, 0xA0, 0x01, 0x8C}, {0xF7, 0xA0, 0x01, 0x8C}},
         {0xF7, 0xA0, 0x01, 0x8C}},
        {"from the first difference on, a break",
         {{0xF7, 0xA0, 0x01, 0x8C}, {0xF7, 0xA0, 0x02, 0x8C}},
         {0xF7, 0xA0, 0x00, 0x00}},
        {"as long as the longest", {{0xF7, 0xA0}, {0xF7, 0xA0, 0x02, 0x8C}, {0xF7}}, {0xF7, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) EXPECT_EQ(sim::Collide(c.answers), c.heard) << c.name;
}

TEST(SimOptionsTest, MetersComeFromStatesAndCounts) {
    TempDir dir;
    const std::string a = dir.File("a.ini"), b = dir.File("b.ini");
    WriteFile(a, "[Meter]\nSerialNumber=1001\nSystemNumber=2001\n");
    // No SystemNumber here, so this meter keeps the default one; the row with both state files
    // expects FirstSystem for its last meter.
    WriteFile(b, "[Meter]\nSerialNumber=1010\n");
    // A count above one multiplies a single state, raising both numbers by one each time: 1001 and
    // 2001 become 1002 and 2002. It cannot be combined with two states, and two save files need
    // two meters. Refused rows leave lastSystem at 0, which is never compared.
    const struct {
        std::vector<std::string> args;
        std::vector<std::uint32_t> serials;  // empty: refused
        std::uint32_t lastSystem = 0;
    } cases[] = {
        {{}, {FirstSerial}, FirstSystem},
        {{"--meters", "1"}, {FirstSerial}, FirstSystem},
        {{"--meters", "3"}, {FirstSerial, FirstSerial + 1, FirstSerial + 2}, FirstSystem + 2},
        {{"--state", a, "--meters", "2"}, {1001, 1002}, 2002},
        {{"--state", a, "--state", b}, {1001, 1010}, FirstSystem},
        {{"--state", a, "--state", b, "--meters", "2"}, {}},
        {{"--meters", "0"}, {}},
        {{"--meters", "255"}, {}},
        {{"--save", a, "--save", b}, {}},
        {{"--meters", "2", "--save", a, "--save", b}, {FirstSerial, FirstSerial + 1}, FirstSystem + 1},
    };
    for (const auto& c : cases) {
        const sim::SimOptions o = sim::ParseSimOptions(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(o.Error.empty(), !c.serials.empty()) << o.Error;
        // A refused command line stops here, because back() below needs at least one meter.
        if (!o.Error.empty()) continue;
        std::vector<std::uint32_t> serials;
        for (const sim::SimState& s : o.Meters) serials.push_back(s.SerialNumber);
        EXPECT_EQ(serials, c.serials);
        EXPECT_EQ(o.Meters.back().SystemNumber, c.lastSystem);
    }
}

}  // namespace
}  // namespace lumenor::test
