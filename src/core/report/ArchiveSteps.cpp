// Steps of the read-out that the dialog chooses: the month archive, the half-hour slices and the
// event logs, read with the archive and event pages' own loops.
#include <algorithm>

#include "pages/ArchiveReading.h"
#include "pages/EventLogReading.h"
#include "report/ArchiveSteps.h"

namespace lumenor {
namespace {

// As the archive page asks: one day's slices per request, whatever the range.
constexpr Byte SlicesPerRequest = 48;
constexpr int FirstEvent = 1, LastEvent = 14;
constexpr TDateTime OneSecond = 1.0 / 86400;

// The last second of the end date: a range "to 5 March" holds the events of 5 March too.
TDateTime EndOfDay(TDateTime day) { return DateOf(day) + 1 - OneSecond; }

}  // namespace

bool MonthArchiveStep(OperationContext& c, const ReportOptions& o, ReportLines& out) {
    if (!o.Months) return true;
    TArchiveData& a = c.S.Records->ArchData;
    ClearMonthArchive(a);
    // A continuation that lands exactly on the last month chosen still asks for it.
    if (!ReadMonthArchive(c, a, o.FirstMonth, o.FirstYear, o.LastMonth, o.LastYear, true)) return false;
    AddMonthArchiveLines(out, a);
    return true;
}

bool SliceArchiveStep(OperationContext& c, const ReportOptions& o, ReportLines& out) {
    if (!o.Slices) return true;
    TArchiveData& a = c.S.Records->ArchData;
    ClearSliceArchive(a);
    if (!ReadSliceArchive(c, a, DateOf(o.SliceFrom), DateOf(o.SliceTo) + 1, SlicesPerRequest)) return false;
    AddSliceLines(out, a);
    return true;
}

bool EventLogSteps(OperationContext& c, const ReportOptions& o, ReportLines& out) {
    const TRegistryList& list = c.S.Records->RegistryList;
    TRegistryData& r = c.S.Records->RegistryData;
    bool first = true;
    for (int i = 0; i < std::min(list.Count, TRegistryList::Capacity); ++i) {
        const TRegistryListItem& type = list.Items[static_cast<std::size_t>(i)];
        if (!o.EventChecked[static_cast<std::size_t>(i)] || type.Event < FirstEvent || type.Event > LastEvent) continue;
        r.Valid = false;
        r.Count = 0;
        if (!ReadEventLog(c, r, static_cast<Byte>(type.Event), DateOf(o.EventFrom), EndOfDay(o.EventTo))) return false;
        SortEventsNewestFirst(r);
        AddEventLines(out, type.Name, r, first);
        first = false;
    }
    return true;
}

}  // namespace lumenor
