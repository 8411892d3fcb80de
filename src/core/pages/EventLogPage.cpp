#include "pages/EventLogPage.h"

#include <algorithm>
#include <iterator>

#include "pages/EventLogReading.h"

namespace lumenor {
namespace {

// In the order of EventPeriods; a month is a flat 31 days.
constexpr double PeriodDays[] = {365, 31, 7, 1};
constexpr int FirstEventType = 1, LastEventType = 14;

}  // namespace

TDateTime EventPeriodStart(TDateTime end, int periodIndex) {
    const bool known = periodIndex >= 0 && periodIndex < static_cast<int>(std::size(PeriodDays));
    return end - (known ? PeriodDays[periodIndex] : 1.0);
}

OperationResult ReadEvents(Session& s, int typeIndex, int periodIndex, const std::function<void()>& refresh) {
    const TRegistryList& list = s.Records->RegistryList;
    if (typeIndex < 0 || typeIndex >= list.Count) return OperationResult::RefusedField(EventTypeCaption);
    const int event = list.Items[static_cast<std::size_t>(typeIndex)].Event;
    if (event < FirstEventType || event > LastEventType) return OperationResult::RefusedField(EventTypeCaption);
    TRegistryData& r = s.Records->RegistryData;
    return s.RunOperation(
        [&](OperationContext& c) {
            r.Valid = false;
            r.RegType = 0;
            r.Count = 0;
            const TDateTime end = s.Ui.CurrentTime();
            if (!ReadEventLog(c, r, static_cast<Byte>(event), EventPeriodStart(end, periodIndex), end))
                return StepsEnd::Failed;
            return StepsEnd::Close;
        },
        refresh);
}

std::vector<EventRow> UpdatePage8Rows(TRegistryData& r) {
    std::vector<EventRow> rows;
    if (!r.Valid) return rows;
    SortEventsNewestFirst(r);
    for (int i = 0; i < r.Count; ++i) {
        const TRegistryItem& item = r.Items[static_cast<std::size_t>(i)];
        TDateTime date = -1;
        // Restores the -1 mark whatever the failed call left in date.
        if (!EventTime(item.DT, date)) date = -1;
        rows.push_back({r.RegType, item.DT, date, EventTimeText(item.DT),
                        EventSpecText(static_cast<Byte>(r.RegType), item), EventSpecHex(item)});
    }
    return rows;
}

std::string EventIsoDate(const EventRow& row) {
    TDateTime t = 0;
    return EventTime(row.Packed, t) ? FormatDateTime("yyyy-mm-ddThh:nn:ss", t) : std::string();
}

std::vector<std::string> EventTypeNames(const TRegistryList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count; ++i) names.push_back(list.Items[static_cast<std::size_t>(i)].Name);
    return names;
}

int KeptChoice(int previous, int count) {
    // An empty list has no choice, and clamp needs an upper bound not below 0. With 5 names, 9
    // becomes 4 and -1 becomes 0.
    if (count <= 0) return -1;
    return std::clamp(previous, 0, count - 1);
}

}  // namespace lumenor
