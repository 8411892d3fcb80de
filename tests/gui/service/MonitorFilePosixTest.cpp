// The monitor's rows saved to a file hold the line's bytes, as the exchange log does: the file is
// its owner's alone, whatever the umask, like the log.
#include <gtest/gtest.h>

#include <filesystem>

#include "service/MonitorFile.h"
#include "support/RecordingUi.h"
#include "support/ScopedUmask.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

namespace fs = std::filesystem;

TEST(MonitorFilePosix, SavedRowsAreTheOwnersAlone) {
    TempDir dir;
    MonitorRow row;
    row.Frame.Direction = FrameDirection::Request;
    const ScopedUmask permissive(0);
    for (const char* name : {"rows.txt", "rows.csv"}) {
        SCOPED_TRACE(name);
        RecordingUi ui;
        ASSERT_TRUE(SaveMonitorRows(ui, dir.File(name), {&row}));
        EXPECT_EQ(fs::status(dir.File(name)).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
}

}  // namespace
}  // namespace lumenor::test
