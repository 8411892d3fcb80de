// Meters that misbehave for long: archive and event answers that always say more is to come,
// repeat what was sent already, or come out of order. Every reading loop still ends, keeps no record
// twice, and says so when it stopped a meter that would have kept it going.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "CliFixture.h"
#include "base/DateTime.h"
#include "meter/Meter.h"
#include "pages/ReadingNotice.h"
#include "support/Process.h"
#include "support/RequestCodes.h"

namespace lumenor::test {
namespace {

int RowsStartingWith(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    int rows = 0;
    for (std::string line; std::getline(in, line);) rows += line.rfind(start, 0) == 0;
    return rows;
}

const std::string Notice = std::string("note: ") + NoNewRecordsNotice + "\n";

class HostileMeterCliTest : public CliFixture {};

// The simulated meter holds fifteen months (four per answer) and three events of each type.
TEST_F(HostileMeterCliTest, ArchiveAndEventLoopsEndWhateverTheMeterKeepsSending) {
    const std::string day = FormatDateTime("dd.mm.yyyy", DateOf(Now()) - 2);
    struct Case {
        const char* Fault;
        std::vector<std::string> Command;
        const char* Row;  // how a listed record starts
        int Rows;
        std::uint8_t Code;
        int Requests;
        bool Noticed;
    };
    const Case cases[] = {
        // Every answer says more remains: the reading still ends at the current month.
        {"4=more", {"archive", day}, "М\t", 15, Cmd::ReadCounterReadingsPrevMonths, 4, false},
        // The first answer again and again: its four months once, then the end.
        {"4=more,replay", {"archive", day}, "М\t", 4, Cmd::ReadCounterReadingsPrevMonths, 2, true},
        // Newest first within each answer: asked on after the newest, nothing twice.
        {"4=reverse", {"archive", day}, "М\t", 15, Cmd::ReadCounterReadingsPrevMonths, 4, false},
        // Always a block of fresh records: the table of 500 entries fills and the reading ends.
        {"6=more", {"events", "10", "year"}, "", 500, Cmd::ReadCounterEventLog, 23, false},
        {"6=replay", {"events", "10", "year"}, "", 3, Cmd::ReadCounterEventLog, 2, true},
        {"6=reverse", {"events", "10", "year"}, "", 3, Cmd::ReadCounterEventLog, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        SimProcess sim({"--fault", c.Fault});
        const ProcessResult r = Cli(sim.Device(), c.Command);
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_EQ(r.Err, c.Noticed ? Notice : "");
        EXPECT_EQ(RowsStartingWith(r.Out, c.Row), c.Rows);
        const std::vector<int> codes = RequestCodesOf(Log());
        EXPECT_EQ(std::count(codes.begin(), codes.end(), c.Code), c.Requests);
        std::filesystem::remove(dir.File("exchange.log"));
    }
}

// Slices of several days in the report, the meter answering every request with the first day.
TEST_F(HostileMeterCliTest, ReportOfARepeatingMeterIsSavedAndSaysWhy) {
    SimProcess sim({"--fault", "5=replay"});
    const std::string from = FormatDateTime("dd.mm.yyyy", DateOf(Now()) - 5);
    const std::string to = FormatDateTime("dd.mm.yyyy", DateOf(Now()) - 3);
    const ProcessResult r = Cli(sim.Device(), {"report", dir.File("meter.txt"), "--slices", from, to});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, Notice + "info: Файл отчета успешно сохранен.\n");
    const std::vector<int> codes = RequestCodesOf(Log());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Cmd::ReadCounterReadingsPrev30Mins), 2);
}

}  // namespace
}  // namespace lumenor::test
