// The template file carries personal passwords: only its owner may read it, whatever the umask
// allows. (Permission bits are a POSIX matter; on Windows the user's folder keeps others out.)
#include <sys/stat.h>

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

// A template is opened once, never through a link at its name nor by waiting on a pipe.
TEST(TemplateFile, ALinkOrAPipeIsRefusedWithItsNote) {
    test::TempDir dir;
    MeterRecords all;
    InitCounterData(all);
    test::RecordingUi ui;
    ASSERT_TRUE(SaveTemplate(ui, dir.File("real.dat"), all.TariffList, all.SetupData, nullptr));
    std::filesystem::create_symlink(dir.File("real.dat"), dir.File("link.dat"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.dat").c_str(), 0600), 0);
    const struct {
        std::string file, note;
    } cases[] = {
        {dir.File("link.dat"), dir.File("link.dat") + ": символическая ссылка, шаблон по ссылке не открывается"},
        {dir.File("pipe.dat"), dir.File("pipe.dat") + ": не обычный файл (устройство или канал)"},
    };
    for (const auto& c : cases) {
        test::RecordingUi refused;
        bool loadPrimary = true;
        LoadedPrimaryFields fields;
        EXPECT_FALSE(LoadTemplate(refused, c.file, loadPrimary, all.TariffList, all.SetupData, fields)) << c.file;
        EXPECT_EQ(refused.Notes, std::vector<std::string>{c.note});
    }
}

}  // namespace
}  // namespace lumenor
