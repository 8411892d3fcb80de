// The one table of commands: every command has its row, once, and what the row says fits together.
#include <gtest/gtest.h>

#include <set>

#include "link/CommandTable.h"

namespace lumenor::test {
namespace {

// Compares the command table with a list of the named command codes, in both directions, then
// checks that the fields of each row agree with one another. Equal sizes, no repeated code among
// the rows and a row found for each listed code together rule out missing, doubled and unnamed
// rows.
TEST(CommandTable, EveryCommandHasOneRowThatFitsTogether) {
    // A new command has to be added here as well as to the table, or the size comparison below
    // fails.
    const std::uint8_t codes[] = {
        Cmd::CheckCounter, Cmd::ReadCounterIds, Cmd::OpenCounter, Cmd::ReadCounterReadings,
        Cmd::ReadCounterReadingsPrevMonths, Cmd::ReadCounterReadingsPrev30Mins, Cmd::ReadCounterEventLog,
        Cmd::ReadCounterDateTime, Cmd::ReadCounterState, Cmd::ReadCounterMetroConsts, Cmd::ReadCounterVars,
        Cmd::ReadCounterSummerWinterDates, Cmd::ReadCounterCelebDates, Cmd::ReadCounterCelebTarif,
        Cmd::ReadCounterWorkTarif, Cmd::WriteCounterMetroConsts, Cmd::WriteCounterSetupVars,
        Cmd::WriteCounterSetupSysNumber, Cmd::WriteCounterSetupPersonalPassword1,
        Cmd::WriteCounterSetupPersonalPassword2, Cmd::WriteCounterSetupDateTime, Cmd::WriteCounterClockCalibrateOn,
        Cmd::WriteCounterClearData, Cmd::WriteCounterRelayHandle, Cmd::WriteCounterSummerWinterDates,
        Cmd::WriteCounterVars, Cmd::WriteCounterCelebTarif, Cmd::WriteCounterDeleteCeleb,
        Cmd::WriteCounterClearAllCelebs, Cmd::WriteCounterWorkTarif, Cmd::WriteCounterReserveCelebTarif,
        Cmd::WriteCounterReserveWorkTarif, Cmd::CheckGroupAddressPassword, Cmd::CloseCounter,
        Cmd::HighConstModeOnCounter, Cmd::HighConstModeOffCounter, Cmd::WriteCounterSetupSerNumManDate,
        Cmd::ReadGroupAddressCounter, Cmd::WriteGroupPassword1, Cmd::WriteGroupPassword2, Cmd::WriteGroupAddress,
        Cmd::WriteGroupCorrectClock, Cmd::WriteGroupUartSpeed, Cmd::WriteGroupSumWinTime,
    };
    EXPECT_EQ(AllCommands().size(), std::size(codes)) << "a row for a command without a name";
    std::set<std::uint8_t> seen;
    for (const CommandInfo& c : AllCommands()) EXPECT_TRUE(seen.insert(c.Code).second) << "two rows for " << int(c.Code);
    for (const std::uint8_t code : codes) {
        const CommandInfo* row = FindCommand(code);
        // Stops the test before the row is dereferenced; the code is printed as an int because a
        // std::uint8_t would print as a character.
        ASSERT_NE(row, nullptr) << int(code);
        SCOPED_TRACE(std::string(row->Name));
        // This relies on the numbering: the group writes that nobody answers have the codes from
        // WriteGroupPassword1 upwards, and the answered commands lie below it.
        const bool group = code >= Cmd::WriteGroupPassword1;
        EXPECT_EQ(row->From == AnswerFrom::Nobody, group);
        EXPECT_EQ(row->Title.empty(), group) << "every answered command names its error box";
        // A masked range may end exactly at the end of the request data but not past it. Rows of
        // any length have no fixed end to compare with.
        if (row->RequestLength != AnyLength && !row->Secret.Empty()) {
            EXPECT_LE(row->Secret.To, static_cast<std::size_t>(row->RequestLength));
        }
        // The expected answer address is taken from the request's own data here, so that data must
        // be long enough to hold the four bytes of the new serial number.
        if (row->From == AnswerFrom::NewSerial) {
            EXPECT_GE(row->RequestLength, static_cast<int>(NewSerialPos + 4));
        }
    }
    // An unknown code gives a null row and an empty title, so callers of FindCommand have to test
    // for null.
    EXPECT_EQ(FindCommand(0x10), nullptr);
    EXPECT_EQ(CommandTitle(0x10), "");
}

}  // namespace
}  // namespace lumenor::test
