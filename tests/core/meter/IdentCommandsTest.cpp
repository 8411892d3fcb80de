// Identification and access commands against the simulated meter.
#include <gtest/gtest.h>

#include "meter/Crc32.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

// Built directly on SimFixture, because here the opening of access is itself under test.
class IdentCommandsTest : public SimFixture {
protected:
    // Check and open access with the session's password; returns the granted level.
    Byte OpenAccess(Byte level) {
        Challenge challenge{};
        Cardinal reported = 0;
        // The check is sent without a serial number, and the meter reports its own. That number
        // becomes the target for OpenCounter and for the commands after it.
        EXPECT_TRUE(session->Commands.CheckCounter(MeterTarget{}, level, challenge, reported));
        target = MeterTarget::BySerial(reported);
        // The starting value 9 matches no expected level, so an output left unwritten fails the
        // comparison.
        Byte granted = 9;
        EXPECT_TRUE(session->Commands.OpenCounter(target, level, GetAccessCode(challenge, session->Password), granted));
        return granted;
    }
    MeterTarget target;
};

TEST_F(IdentCommandsTest, ReadsIdentificationWithItsProductionDate) {
    // The year is stored as two digits, 14 for 2014. Dates that do not exist, such as 30 February,
    // month 13 or day 0, are read as 0, and the command still succeeds.
    struct Case {
        int year, month, day;
        TDateTime expected;
    } cases[] = {{14, 2, 28, EncodeDate(2014, 2, 28)}, {14, 2, 30, 0}, {14, 13, 1, 0}, {14, 1, 0, 0}};
    for (const Case& c : cases) {
        sim::SimState state = sim::DefaultState();
        state.ProductYear = c.year;
        state.ProductMonth = c.month;
        state.ProductDay = c.day;
        StartSim(state);
        ASSERT_EQ(OpenAccess(1), 1);
        Word verHard = 0, verSoft = 0;
        Cardinal nameSoft = 0, crc = 0, serialNumber = 0, systemNumber = 0;
        // Starting from -1 proves that the 0 for an impossible date was really written.
        TDateTime produced = -1;
        ASSERT_TRUE(session->Commands.ReadCounterIds(target, verHard, nameSoft, verSoft, crc, produced, serialNumber,
                                                    systemNumber));
        EXPECT_EQ(produced, c.expected) << c.day << "." << c.month << "." << c.year;
        EXPECT_EQ(verHard, state.VerHard);
        EXPECT_EQ(nameSoft, state.NameSoft);
        EXPECT_EQ(verSoft, state.VerSoft);
        EXPECT_EQ(crc, state.FirmwareCrc);
        EXPECT_EQ(serialNumber, state.SerialNumber);
        EXPECT_EQ(systemNumber, state.SystemNumber);
        // Each case starts its own simulator, so the previous one has to be shut down first. The
        // test framework calls TearDown once more at the end, so it must tolerate being run twice.
        TearDown();
    }
}

TEST_F(IdentCommandsTest, EachLevelHasItsOwnPassword) {
    sim::SimState state = sim::DefaultState();
    // Level 2 gets a password of its own while level 1 keeps the default, which the session still
    // holds.
    PasswordFromText("level2pw", state.Password2);
    StartSim(state);
    EXPECT_EQ(OpenAccess(1), 1);
    EXPECT_EQ(OpenAccess(2), 0) << "the default password is not level 2's";
    // The session's password is what OpenAccess computes the code from, so changing it is enough
    // to pass level 2.
    PasswordFromText("level2pw", session->Password);
    EXPECT_EQ(OpenAccess(2), 2);
    EXPECT_TRUE(session->Commands.CloseCounter(target));
    // Closing drops the meter to level 0, as seen in the simulator itself.
    EXPECT_EQ(simulator->Meter().OpenLevel(), 0);
}

TEST_F(IdentCommandsTest, CommandsWithoutAccessAreRefusedByTheMeter) {
    StartSim();
    // 7 differs from the meter's real group 258, so both an overwrite and a missing read would
    // show.
    Word group = 7;
    EXPECT_FALSE(OneTry([&] { return session->Commands.ReadGroupAddressCounter(MeterTarget{}, group); }));
    EXPECT_EQ(group, 7) << "a failed command leaves its output";
    EXPECT_EQ(ui.Boxes().front(), "error: Не открыт нужный уровень доступа, команда не может быть выполнена");

    OpenAccess(1);
    // The same command now succeeds, which ties the refusal above to the missing access and
    // nothing else.
    EXPECT_TRUE(session->Commands.ReadGroupAddressCounter(target, group));
    EXPECT_EQ(group, 258);
}

TEST_F(IdentCommandsTest, FailedOutputsThatResetToZero) {
    // The port stays closed, so both commands fail without reaching the meter. Unlike the group
    // address above, these outputs are set to 0 on failure, so a caller ignoring the return value
    // does not find a stale level or result.
    StartSim(sim::DefaultState(), false);
    Byte level = 5, res = 5;
    EXPECT_FALSE(session->Commands.OpenCounter(MeterTarget{}, 1, 0, level));
    EXPECT_FALSE(session->Commands.CheckGroupAddressPassword(MeterTarget{}, 1, {}, {}, res));
    EXPECT_EQ(level, 0);
    EXPECT_EQ(res, 0);
}

}  // namespace
}  // namespace lumenor::test
