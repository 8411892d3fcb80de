// The template file carries personal passwords: only its owner may read it, whatever the umask
// allows. (Permission bits are a POSIX matter; on Windows the user's folder keeps others out.)
#include <gtest/gtest.h>

#include <filesystem>

#include "meter/Records.h"
#include "support/RecordingUi.h"
#include "support/ScopedUmask.h"
#include "support/TempDir.h"
#include "tariff/TemplateFile.h"

namespace lumenor {
namespace {

TEST(TemplateFile, OnlyItsOwnerMayReadIt) {
    test::TempDir dir;
    const std::string file = dir.File("t.dat");
    MeterRecords all;
    InitCounterData(all);
    test::RecordingUi ui;
    const test::ScopedUmask permissive(0);
    ASSERT_TRUE(SaveTemplate(ui, file, all.TariffList, all.SetupData, nullptr));
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace lumenor
