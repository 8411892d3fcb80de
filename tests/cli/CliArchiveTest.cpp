// archive and events of lumenor-cli against lumenor-sim, as processes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "CliFixture.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// Runs lumenor-cli against a fresh simulator in each test and checks exit status, printed rows and
// error text of the archive and events commands. The tests of good requests compare line counts
// first, because the checks after them index into the lines. The tests of bad requests also look
// at the exchange log, which stays empty if the command was refused before it used the line.
class CliArchiveTest : public CliFixture {
protected:
    // Two days back, the day is over and its 48 half hours can all be asked for. It is taken once
    // per test, so the command and the expected text agree even if midnight passes between them.
    const TDateTime day = DateOf(Now()) - 2;
};

TEST_F(CliArchiveTest, ArchivePrintsMonthRowsThenTheSlicesOfTheDay) {
    SimProcess sim;
    const ProcessResult r = Cli(sim.Device(), {"archive", FormatDateTime("dd.mm.yyyy", day)});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> lines = Lines(r.Out);
    // 63 lines: months at 0 to 14, half hours at 15 to 62.
    ASSERT_EQ(lines.size(), 15u + 48u);  // the simulated meter's fifteen months, then the day
    // A month has no time of day, hence the two tabs in a row before its first number. The nine
    // numbers are eight tariffs and their sum.
    EXPECT_THAT(lines[0], MatchesRegex("М\t[0-9]{2}\\.20[0-9]{2}\t(\t[0-9]+\\.[0-9]+){9}"));
    // A half hour has a sum but no split by tariff, so the eight tariff columns hold dashes.
    EXPECT_THAT(lines[15], StartsWith("С\t" + FormatDateTime("dd.mm.yyyy", day) + "\t00:00:00\t--\t--\t--\t--\t--\t--\t--\t--\t0."));
    EXPECT_THAT(lines[62], StartsWith("С\t" + FormatDateTime("dd.mm.yyyy", day) + "\t23:30:00\t"));
}

TEST_F(CliArchiveTest, ArchiveAsCsvHasAHeaderAndOneIsoDateTimeColumn) {
    SimProcess sim;
    const ProcessResult r = Cli(sim.Device(), {"archive", "--csv", FormatDateTime("dd.mm.yyyy", day)});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> lines = Lines(r.Out);
    // The header moves the rows down by one: months start at 1, half hours at 16, and the last one
    // is at 63.
    ASSERT_EQ(lines.size(), 1u + 15u + 48u);
    EXPECT_EQ(lines[0], "Тип,Дата и время,Т1,Т2,Т3,Т4,Т5,Т6,Т7,Т8,Сумма");
    EXPECT_THAT(lines[1], MatchesRegex("М,20[0-9]{2}-[0-9]{2}(,[0-9]+\\.[0-9]+){9}"));
    // Nine commas enclose the eight empty tariff fields; CSV leaves them blank where the plain
    // form prints dashes.
    EXPECT_THAT(lines[16], StartsWith("С," + FormatDateTime("yyyy-mm-dd", day) + "T00:00:00,,,,,,,,,0."));
    EXPECT_THAT(lines[64 - 1], StartsWith("С," + FormatDateTime("yyyy-mm-dd", day) + "T23:30:00,"));
}

// The same rows for a spreadsheet on a Russian desktop: byte-order mark, ";" and decimal commas.
TEST_F(CliArchiveTest, ArchiveAndEventsForASpreadsheet) {
    SimProcess sim;
    // The option stands after the date here and before it in the test above, so both places are
    // covered.
    const ProcessResult archive = Cli(sim.Device(), {"archive", FormatDateTime("dd.mm.yyyy", day), "--csv=excel"});
    ASSERT_EQ(archive.ExitCode, 0) << archive.Err;
    std::vector<std::string> lines = Lines(archive.Out);
    ASSERT_EQ(lines.size(), 1u + 15u + 48u);
    EXPECT_EQ(lines[0], "\xEF\xBB\xBFТип;Дата и время;Т1;Т2;Т3;Т4;Т5;Т6;Т7;Т8;Сумма");
    EXPECT_THAT(lines[1], MatchesRegex("М;20[0-9]{2}-[0-9]{2}(;[0-9]+,[0-9]+){9}"));
    EXPECT_THAT(lines[16], MatchesRegex("С;" + FormatDateTime("yyyy-mm-dd", day) + "T00:00:00;;;;;;;;;0,[0-9]+"));
    // The search starts at 1 to step over the mark that the header check has just found at 0.
    EXPECT_EQ(archive.Out.find("\xEF\xBB\xBF", 1), std::string::npos) << "one mark, at the start only";

    const ProcessResult events = Cli(sim.Device(), {"events", "11", "year", "--csv=excel"});
    ASSERT_EQ(events.ExitCode, 0) << events.Err;
    lines = Lines(events.Out);
    // The header and three events of type 11.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "\xEF\xBB\xBFДата и время;Специфические данные;Специфич. данные (Hex)");
    EXPECT_THAT(lines[1], MatchesRegex("20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2};"
                                       "Причина включения:  команда через послед\\. интерфейс;02 00 00 00"));
}

TEST_F(CliArchiveTest, ArchiveRefusesAnImpossibleDateBeforeSending) {
    SimProcess sim;
    // The text has the right shape but February has no 31st day, so a check of the digits alone
    // would let it through.
    const ProcessResult r = Cli(sim.Device(), {"archive", "31.02.2014"});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_THAT(r.Err, HasSubstr("archive takes DD.MM.YYYY"));
    EXPECT_EQ(Log(), "");
}

TEST_F(CliArchiveTest, EventsPrintNewestFirstWithTheirTexts) {
    SimProcess sim;
    const ProcessResult r = Cli(sim.Device(), {"events", "10", "year"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> lines = Lines(r.Out);
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_THAT(line, MatchesRegex("[0-9]{2}\\.[0-9]{2}\\.20[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\t"
                                       "Причина отключения:  превышен лимит мощ\\. нагрузки\t 01 00 00 00"));
    // Turns DD.MM.YYYY into YYYYMMDD so that text order is date order: "05.03.2014" becomes
    // "20140305". The comparison is strict, so the first and last events must lie on different
    // days.
    EXPECT_GT(lines[0].substr(6, 4) + lines[0].substr(3, 2) + lines[0].substr(0, 2),
              lines[2].substr(6, 4) + lines[2].substr(3, 2) + lines[2].substr(0, 2));
}

TEST_F(CliArchiveTest, EventsAsCsv) {
    SimProcess sim;
    const ProcessResult r = Cli(sim.Device(), {"events", "11", "year", "--csv"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::vector<std::string> lines = Lines(r.Out);
    // The same three type 11 events as in the spreadsheet form, under a header without the
    // byte-order mark.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Дата и время,Специфические данные,Специфич. данные (Hex)");
    EXPECT_THAT(lines[1], MatchesRegex("20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2},"
                                       "Причина включения:  команда через послед\\. интерфейс,02 00 00 00"));
}

// The filled archive holds 500 events of type 7, and a year must reach back over the whole of it.
// There is no header in this form, so lines and events are equal in number.
TEST_F(CliArchiveTest, EventsOfAFullMeterOverAYear) {
    SimProcess sim({"--full-archive"});
    const ProcessResult r = Cli(sim.Device(), {"events", "7", "year"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(Lines(r.Out).size(), 500u);
}

TEST_F(CliArchiveTest, EventsAndArchiveRefuseAnUnknownTypePeriodOrCsvForm) {
    SimProcess sim;
    // Each set has one thing wrong: the type, the period, or the CSV form for events and for
    // archive. The first is spelled out as a vector to give the list its element type.
    for (const auto& args : {std::vector<std::string>{"events", "15", "week"}, {"events", "3", "fortnight"},
                             {"events", "3", "week", "--csv=libre"}, {"archive", "05.03.2014", "--csv=tsv"}}) {
        const ProcessResult r = Cli(sim.Device(), args);
        EXPECT_EQ(r.ExitCode, 2) << args.back();
    }
    // Looked at once after the loop, so it covers the four commands together.
    EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace lumenor::test
