// The reports of a round over three simulated meters: the folder is held from before the first
// meter to after the last, so what a neighbour swaps in its place between two meters gets nothing,
// and a meter whose report cannot be written fails on its own while the round goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "SimLine.h"
#include "base/HeldFolder.h"
#include "batch/MeterReports.h"
#include "report/Cp1251.h"
#include "support/ScopedUmask.h"
#include "support/SimFixture.h"

namespace lumenor {

// Failures show as their fields rather than as bytes.
static void PrintTo(const MeterResult& r, std::ostream* out) {
    *out << "{" << r.Index << ", " << r.Serial << ", " << r.Read << ", " << static_cast<int>(r.Failure) << ", \""
         << r.Reason << "\"}";
}

namespace test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr std::uint32_t First = 3141592, Second = 3141593, Third = 3141594;

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReportStart(std::uint32_t serial) {
    return Utf8ToCp1251("Идентификационные данные счетчика\r\nСерийный номер: \t" + std::to_string(serial) + "\r\n");
}

class MeterReportsTest : public SimFixture {
protected:
    void SetUp() override {
        StartLine(sim::LineOfMeters(sim::DefaultState(), 3), false);
        session->Settings.MaxTries = 1;
        session->Settings.MaxTimeout = 300;
    }
    // The three meters' reports into folder; between runs after each meter, with its place in the list.
    BatchOutcome Round(const std::function<void(std::size_t)>& between = {}) {
        HeldFolder held;
        EXPECT_EQ(PrepareReportFolder(folder, held), "");
        ReportOptions o;
        o.Months = o.Slices = false;
        BatchEvents events;
        events.Finished = [&](const MeterResult& r) {
            results.push_back(r);
            if (between) between(r.Index);
        };
        return RunBatch(*session, std::vector<std::uint32_t>{First, Second, Third}, ReportRoundOperation(o, held, folder),
                        events);
    }

    const std::string folder = dir.File("reports");
    std::vector<MeterResult> results;
};

TEST_F(MeterReportsTest, AFolderSwappedForALinkBetweenTwoMetersLeavesTheReportsInTheHeldFolder) {
    const std::string moved = dir.File("reports.moved"), elsewhere = dir.File("elsewhere");
    fs::create_directory(elsewhere);
    const BatchOutcome out = Round([&](std::size_t i) {
        if (i != 0) return;
        fs::rename(folder, moved);
        fs::create_directory_symlink(elsewhere, folder);
    });
    EXPECT_THAT(out.NotRead, IsEmpty());
    EXPECT_THAT(Names(elsewhere), IsEmpty()) << "the link's target receives nothing";
    EXPECT_THAT(Names(moved), ElementsAre("3141592.txt", "3141593.txt", "3141594.txt"));
    for (const std::uint32_t serial : {First, Second, Third})
        EXPECT_THAT(ReadFile(moved + "/" + std::to_string(serial) + ".txt"), StartsWith(ReportStart(serial)));
}

TEST_F(MeterReportsTest, AFolderRemovedMidRoundFailsTheMetersAfterItWithTheReason) {
    const BatchOutcome out = Round([&](std::size_t i) {
        if (i == 0) fs::remove_all(folder);
    });
    EXPECT_FALSE(out.Refused);
    EXPECT_FALSE(out.Stopped);
    const std::string why = "Отчет не записан: папка не существует";
    EXPECT_THAT(results, ElementsAre(MeterResult{0, First, true, MeterFailure::None, ""},
                                     MeterResult{1, Second, false, MeterFailure::Other, why},
                                     MeterResult{2, Third, false, MeterFailure::Other, why}));
    EXPECT_FALSE(fs::exists(folder));
}

// A folder planted at a meter's file name, for the first meter (nothing sent yet) or a later one.
TEST_F(MeterReportsTest, AFolderAtAMetersFileNameFailsThatMeterAndTheRoundGoesOn) {
    for (const std::size_t planted : {0u, 1u}) {
        SCOPED_TRACE(planted);
        results.clear();
        fs::remove_all(folder);
        const std::uint32_t serials[] = {First, Second, Third};
        fs::create_directories(folder + "/" + std::to_string(serials[planted]) + ".txt");
        const BatchOutcome out = Round();
        EXPECT_FALSE(out.Refused);
        EXPECT_THAT(out.NotRead, ElementsAre(serials[planted]));
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(results[planted], (MeterResult{planted, serials[planted], false, MeterFailure::Other,
                                                 "Отчет не записан: это папка, а не файл"}));
        for (const std::uint32_t serial : serials) {
            if (serial == serials[planted]) continue;
            EXPECT_THAT(ReadFile(folder + "/" + std::to_string(serial) + ".txt"), StartsWith(ReportStart(serial)));
        }
    }
}

// Who could change the folder's files decides; the sticky bit of /tmp lets only a file's owner
// remove or rename it, so a folder like /tmp is taken.
TEST(ReportFolder, AFolderAnotherUserOwnsOrMayWriteToIsRefusedWithTheReason) {
    const char* const othersWrite =
        "в нее могут писать другие пользователи, а бита sticky, как у /tmp, у нее нет: они могут подменить в ней отчеты";
    const char* const otherOwner = "ее владелец другой пользователь: он может подменить в ней отчеты";
    const uid_t nobody = 65534;
    const struct {
        const char* Name;
        mode_t Mode;
        bool OtherOwner;
        const char* Refusal;  // nullptr: taken
    } cases[] = {
        {"own", 0700, false, nullptr},
        {"own, others read", 0755, false, nullptr},
        {"own, sticky", 01777, false, nullptr},
        {"group may write", 0775, false, othersWrite},
        {"everyone may write", 0757, false, othersWrite},
        {"another user's", 0755, true, otherOwner},
        {"another user's, sticky", 01777, true, otherOwner},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.OtherOwner && ::geteuid() != 0) continue;  // only the administrator gives a folder away
        const std::string folder = dir.File(c.Name);
        fs::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), c.Mode), 0);
        if (c.OtherOwner) {
            ASSERT_EQ(::chown(folder.c_str(), nobody, nobody), 0);
        }
        HeldFolder held;
        const std::string why = PrepareReportFolder(folder, held);
        EXPECT_EQ(why, c.Refusal ? "Папка отчетов \"" + folder + "\": " + c.Refusal : "");
    }
    HeldFolder tmp;
    EXPECT_EQ(PrepareReportFolder("/tmp", tmp), "");

    // A folder it creates is its own, whatever the umask would let the group do.
    const ScopedUmask mask(002);
    HeldFolder made;
    EXPECT_EQ(PrepareReportFolder(dir.File("new/reports"), made), "");
    EXPECT_EQ(fs::status(dir.File("new/reports")).permissions(), fs::perms(0755));
}

}  // namespace
}  // namespace test
}  // namespace lumenor
