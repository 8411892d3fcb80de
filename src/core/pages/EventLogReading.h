#pragma once
// The event-log loop of one event type over a period, the order the entries are shown in, and the
// texts decoded from an entry's specific data. The event page and the text report share them.
#include <string>

#include "app/Session.h"

namespace lumenor {

// At most this many answers are asked for in one loop, whatever the meter sends.
inline constexpr int MaxEventRequests = TRegistryData::Capacity + 1;

// The event loop of one type over [from, to]; entries appended to r (r.Valid, r.RegType set). Always ends.
bool ReadEventLog(OperationContext& c, TRegistryData& r, Byte event, TDateTime from, TDateTime to);
void SortEventsNewestFirst(TRegistryData& r);
// The specific text of an entry ("Старое дата и время: ...", causes with the final comma removed, ...).
// forReport: type 14 starts "Код ошибки:" without the blank.
std::string EventSpecText(Byte regType, const TRegistryItem& item, bool forReport = false);
std::string EventSpecHex(const TRegistryItem& item);  // " 0A 1B", empty without data

// An entry's packed time stamp as a date-time; false when it does not form one.
bool EventTime(Cardinal packed, TDateTime& t);
// "dd.mm.yyyy hh:nn:ss", empty for a time stamp that does not form a date-time.
std::string EventTimeText(Cardinal packed);

}  // namespace lumenor
