// Writes that fail midway, as on a disk that fills up while the file is written (here a file-size
// limit on the process): the settings file, a template and a report keep their earlier contents,
// and no temporary file is left behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "app/Settings.h"
#include "base/IniFile.h"
#include "meter/Records.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "tariff/TemplateFile.h"

namespace lumenor::test {
namespace {

// Writes past `bytes` from the start of any file fail with EFBIG while this lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(InterruptedWrites, EarlierFileStaysWhenTheWriteFailsMidway) {
    TempDir dir;
    MeterRecords records;
    InitCounterData(records);
    RecordingUi ui;
    const std::string earlier = "earlier contents\r\n";
    const struct {
        const char* name;
        std::function<bool(const std::string&)> write;
    } writers[] = {
        {"settings", [](const std::string& f) { return SaveIni(f, AppSettings{}); }},
        {"template",
         [&](const std::string& f) { return SaveTemplate(ui, f, records.TariffList, records.SetupData, nullptr); }},
        {"report", [](const std::string& f) { return WriteFileAtomically(f, std::string(100000, 'r')); }},
    };
    for (const auto& w : writers) {
        const std::string file = dir.File(w.name);
        WriteFile(file, earlier);
        bool written = true;
        {
            const FileSizeLimit limit(64);  // more than the earlier file, less than any new one
            written = w.write(file);
        }
        EXPECT_FALSE(written) << w.name;
        EXPECT_EQ(ReadFile(file), earlier) << w.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}),
                  &w - writers + 1) << w.name << ": no temporary left";
    }
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{std::string("error: ") + TemplateNotWritten});
}

}  // namespace
}  // namespace lumenor::test
