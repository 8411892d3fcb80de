#include "pages/EventLogReading.h"

#include <algorithm>
#include <iterator>

#include "base/Hex.h"
#include "meter/Encodings.h"
#include "pages/ReadingNotice.h"

namespace lumenor {
namespace {

constexpr char EventsWait[] = "Считать событие из журнала событий...";
constexpr int HeaderBytes = 5;  // type byte and packed time stamp
constexpr double OneSecond = 1.0 / 86400.0;

struct CauseTexts {
    int RegType;
    const char* Label;
    const char* ReportLabel;
    std::initializer_list<const char*> Bits;  // bit 0 first
};

const CauseTexts Causes[] = {
    {10, "Причина отключения: ", "Причина отключения: ",
     {" превышен лимит мощ. нагрузки,", " превышен лимит потр. электроэнергии,", " высокое сетевое напряжение,",
      " команда через последовательный интерфейс,"}},
    {11, "Причина включения: ", "Причина включения: ",
     {" истек заданный промежуток времени,", " команда через послед. интерфейс,",
      " понижение сет. напряжения до нормы,", " теплый старт микроконтроллера,", " холодный старт микроконтроллера,"}},
    {14, "Код ошибки: ", "Код ошибки:",
     {" холодный старт микроконтроллера,", " теплый старт микроконтроллера,", " неисправность внешнего ПЗУ,",
      " разряд резервной батарейки,"}},
};

constexpr int ClockChangedType = 5;

std::string CauseText(const CauseTexts& causes, Byte b, bool forReport) {
    std::string text = forReport ? causes.ReportLabel : causes.Label;
    int bit = 0;
    for (const char* cause : causes.Bits)
        if (b >> bit++ & 1) text += cause;
    if (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}

Cardinal DataDword(const TRegistryItem& item) {
    Cardinal v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | item.Data[static_cast<std::size_t>(i)];
    return v;
}

// Cuts one answer's block into records and appends them; returns the latest valid time stamp of
// the answer (0 when none). Records stamped before notBefore came with an earlier answer (a meter
// repeating itself) and are not stored again.
TDateTime TakeRecords(const TCounterEventLog& log, TRegistryData& r, TDateTime notBefore) {
    TDateTime latest = 0;
    const int size = log.RecSize;
    if (size < HeaderBytes || log.DataSize < HeaderBytes) return latest;
    for (int at = 0; at + HeaderBytes <= log.DataSize && r.Count < TRegistryData::Capacity; at += size) {
        TRegistryItem item;
        item.Event = log.Data[static_cast<std::size_t>(at)];
        for (int i = 4; i >= 1; --i) item.DT = item.DT << 8 | log.Data[static_cast<std::size_t>(at + i)];
        // Specific data as far as the record and the block reach, and as much as an entry holds.
        const int available = std::min(size, log.DataSize - at) - HeaderBytes;
        item.DataSize = static_cast<Byte>(std::min<int>(available, static_cast<int>(item.Data.size())));
        for (int i = 0; i < item.DataSize; ++i)
            item.Data[static_cast<std::size_t>(i)] = log.Data[static_cast<std::size_t>(at + HeaderBytes + i)];
        // A record with an impossible time stamp is kept (its data may matter to whoever reads the
        // log) but shown without a time, and it does not move the reading on.
        TDateTime t = 0;
        const bool valid = EventTime(item.DT, t);
        if (valid) latest = std::max(latest, t);
        if (valid && notBefore != 0 && ConvertDateTime(t) < ConvertDateTime(notBefore)) continue;
        r.Items[static_cast<std::size_t>(r.Count++)] = item;
    }
    return latest;
}

}  // namespace

bool EventTime(Cardinal packed, TDateTime& t) {
    const PackedDateTime p = DecodePackedDateTime(packed);
    return TryEncodeDateTime({p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, 0}, t);
}

std::string EventTimeText(Cardinal packed) {
    TDateTime t = 0;
    return EventTime(packed, t) ? FormatDateTime("dd.mm.yyyy hh:nn:ss", t) : std::string();
}

// The loop ends when the meter's block is empty, when the latest time stamp reaches the end of the
// period, and also when an answer brings no valid time stamp later than the start it was asked
// from, or the table of 500 entries is full: the next request would then repeat the last one
// forever. Every further request therefore starts at least a second later and stores at least one
// more entry, so the loop ends after at most 501 answers.
bool ReadEventLog(OperationContext& c, TRegistryData& r, Byte event, TDateTime from, TDateTime to) {
    TDateTime notBefore = 0;  // the first answer is stored whole
    for (int request = 0; request < MaxEventRequests; ++request) {
        TCounterEventLog log;
        if (!c.Step(EventsWait, [&] { return c.S.Commands.ReadCounterEventLog(c.Target, event, from, to, log); }))
            return false;
        r.Valid = true;
        r.RegType = event;
        if (log.DataSize == 0) return true;
        const TDateTime latest = TakeRecords(log, r, notBefore);
        // Compared as the meter's whole seconds, so that a start with milliseconds cannot hide
        // an answer that did not move on.
        const bool advanced = latest != 0 && ConvertDateTime(latest) > ConvertDateTime(from);
        const bool full = r.Count >= TRegistryData::Capacity;
        if (!advanced && latest < to && !full) c.S.Notice(NoNewRecordsNotice);
        if (!advanced || latest >= to || full) return true;
        from = latest + OneSecond;
        notBefore = from;
    }
    return true;
}

// A selection sort in which a later entry takes the place only when strictly larger: entries of
// the same second come out in exactly the order the list and the report have always shown them.
void SortEventsNewestFirst(TRegistryData& r) {
    const int count = std::clamp(r.Count, 0, TRegistryData::Capacity);
    for (int i = 0; i < count - 1; ++i) {
        int newest = i;
        for (int j = i + 1; j < count; ++j)
            if (r.Items[static_cast<std::size_t>(j)].DT > r.Items[static_cast<std::size_t>(newest)].DT) newest = j;
        if (newest != i) std::swap(r.Items[static_cast<std::size_t>(i)], r.Items[static_cast<std::size_t>(newest)]);
    }
}

std::string EventSpecText(Byte regType, const TRegistryItem& item, bool forReport) {
    if (regType == ClockChangedType) {
        const std::string label = "Старое дата и время: ";
        return item.DataSize < 4 ? label : label + EventTimeText(DataDword(item));
    }
    const Byte b = item.DataSize > 0 ? item.Data[0] : 0;
    for (const CauseTexts& causes : Causes)
        if (causes.RegType == regType) return CauseText(causes, b, forReport);
    return {};
}

std::string EventSpecHex(const TRegistryItem& item) {
    std::string text;
    for (int i = 0; i < item.DataSize; ++i) text += " " + ByteToHex(item.Data[static_cast<std::size_t>(i)]);
    return text;
}

}  // namespace lumenor
