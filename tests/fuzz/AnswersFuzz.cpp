// Every reading command fed a well-framed answer whose data field is arbitrary: the first input byte
// chooses the command, the rest is the data field. Nothing may read outside the answer or write
// outside a record (record sizes of 0, counts beyond the buffers, short and long fields).
#include <functional>
#include <vector>

#include "FuzzPort.h"
#include "FuzzUi.h"
#include "link/LineSettings.h"
#include "meter/Meter.h"
#include "pages/EventLogReading.h"

namespace lumenor {
namespace {

constexpr std::size_t MaxData = 250;  // beyond this the frame cannot be received at all
const MeterTarget Serial = MeterTarget::BySerial(3141592);

using Command = std::function<void(Meter&)>;

// After the event command, its records are cut and worded as the event page does.
void EventLog(Meter& m) {
    TCounterEventLog log;
    if (!m.ReadCounterEventLog(Serial, 10, 41000.0, 41007.0, log)) return;
    TRegistryItem item;
    for (int at = 0; log.RecSize >= 5 && at + 5 <= log.DataSize; at += log.RecSize) {
        item.DataSize = static_cast<Byte>(std::min<int>(log.DataSize - at - 5, static_cast<int>(item.Data.size())));
        for (int i = 0; i < item.DataSize; ++i)
            item.Data[static_cast<std::size_t>(i)] = log.Data[static_cast<std::size_t>(at + 5 + i)];
        for (const Byte type : {5, 10, 11, 14}) (void)EventSpecText(type, item);
        (void)EventSpecHex(item);
    }
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        [](Meter& m) { Cardinal a = 0; Challenge c{}; m.CheckCounter(MeterTarget{}, 1, c, a); },
        [](Meter& m) {
            Word vh, vs; Cardinal ns, crc, sn, sys; TDateTime pd;
            m.ReadCounterIds(Serial, vh, ns, vs, crc, pd, sn, sys);
        },
        [](Meter& m) { Byte level = 0; m.OpenCounter(Serial, 1, 0, level); },
        [](Meter& m) { Word g = 0; m.ReadGroupAddressCounter(Serial, g); },
        [](Meter& m) { TCounterReadings r; m.ReadCounterReadings(Serial, 0xFF, 1, r); },
        [](Meter& m) { Byte m2 = 12, y2 = 30; TCounterReadingsMonths r; m.ReadCounterReadingsPrevMonths(Serial, 0xFF, 1, 1, 12, m2, y2, r); },
        [](Meter& m) { TCounterReadings30Mins r; m.ReadCounterReadingsPrev30Mins(Serial, 41000.5, 48, r); },
        EventLog,
        [](Meter& m) { TCounterDateTime t; m.ReadCounterDateTime(Serial, t); },
        [](Meter& m) { Cardinal s; Word a, b, c, d, e; m.ReadCounterState(Serial, s, a, b, c, d, e); },
        [](Meter& m) { TCounterMetroConsts c; m.ReadCounterMetroConsts(Serial, c); },
        [](Meter& m) { Word a, b, c; Byte d; m.ReadCounterVars(Serial, a, b, c, d); },
        [](Meter& m) { Byte y1 = 12, y2 = 50; TCounterSummerWinterDates d; m.ReadCounterSummerWinterDates(Serial, y1, y2, d); },
        [](Meter& m) { TCounterCelebDates d; m.ReadCounterCelebDates(Serial, d); },
        [](Meter& m) { TCounterCelebTarif t; m.ReadCounterCelebTarif(Serial, 3, t); },
        [](Meter& m) { TCounterWorkTarif t; m.ReadCounterWorkTarif(Serial, 7, t); },
    };
    return commands;
}

}  // namespace
}  // namespace lumenor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumenor;
    if (size == 0) return 0;
    static fuzz::FuzzUi ui;
    static LineSettings settings = [] {
        LineSettings s;
        s.PortPath = "fuzz";
        return s;
    }();
    static MeterLink link(settings, ui, "/dev/null");
    static Meter meter(link);
    const auto& commands = Commands();
    fuzz::SetAnswerData({data + 1, data + std::min(size, MaxData + 1)});
    link.Start();
    commands[data[0] % commands.size()](meter);
    link.Stop();
    return 0;
}
