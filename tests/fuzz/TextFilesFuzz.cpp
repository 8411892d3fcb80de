// Arbitrary bytes as a hex text, a settings file and a template file: each is read as the program
// reads it (from memory), and a refused template must leave the schedule and the setup record as
// they were.
#include <cstdlib>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumenor;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::array<std::uint8_t, 16> buffer{};
    std::size_t count = 0;
    HexTextToBytes(text, size % 20, count, buffer);
    Check(count <= buffer.size());

    // Parsed in memory: a fuzzer that wrote a file per input would leave them behind when it stops.
    const IniFile ini = IniFile::Parse(text);
    (void)ini.Text();
    AppSettings settings;
    ReadSettings(ini, settings);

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
