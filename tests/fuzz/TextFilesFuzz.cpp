// Arbitrary bytes as a hex text, a settings file and a template file: each is read as the program
// reads it, and a refused template must leave the schedule and the setup record as they were.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FuzzUi.h"
#include "app/Settings.h"
#include "base/Hex.h"
#include "base/IniFile.h"
#include "tariff/Schedule.h"
#include "tariff/TemplateFile.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string SettingsFile() {
    static const std::string name = "/tmp/lumenor-fuzz-" + std::to_string(::getpid()) + ".ini";
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumenor;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::array<std::uint8_t, 16> buffer{};
    std::size_t count = 0;
    HexTextToBytes(text, size % 20, count, buffer);
    Check(count <= buffer.size());

    (void)IniFile::Parse(text).Text();
    {
        std::ofstream(SettingsFile(), std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));
        AppSettings settings;
        LoadIni(SettingsFile(), settings);
    }

    fuzz::FuzzUi ui;
    MeterRecords records;
    InitCounterData(records);
    TTariffList schedule = records.TariffList;
    TSetupData setup = records.SetupData;
    LoadedPrimaryFields fields;
    bool primary = true;
    const std::string before = TemplateText(schedule, setup, nullptr);
    if (!LoadTemplateText(ui, text, primary, schedule, setup, fields)) {
        Check(TemplateText(schedule, setup, nullptr) == before);
    } else {
        Check(schedule.CelebCount >= 0 && schedule.CelebCount <= TTariffList::CelebCapacity);
        Check(schedule.SeasonCount >= 0 && schedule.SeasonCount <= 12);
        for (int i = 0; i < schedule.SeasonCount; ++i) (void)SlotsFromZoneList(schedule.Season[static_cast<std::size_t>(i)].Work);
    }
    return 0;
}
