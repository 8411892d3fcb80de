#pragma once
// "Журнал событий": the read of one event type over a period back from now, and the rows of the
// event list.
#include <functional>
#include <string>
#include <vector>

#include "app/Session.h"

namespace lumenor {

// "Год", "Месяц", "Неделя", "День", as RegCombo8_1 offers them.
inline constexpr const char* EventPeriods[] = {"Год", "Месяц", "Неделя", "День"};
inline constexpr int EventPeriodWeek = 2;
inline constexpr char EventTypeCaption[] = "Тип события";

// The start of the period that ends at end: 365, 31, 7 or 1 days before it (1 for any other index).
TDateTime EventPeriodStart(TDateTime end, int periodIndex);

// typeIndex is the entry of RegistryList (from 0); an entry that is not an event type 1 ... 14
// does nothing and gives false.
OperationResult ReadEvents(Session& s, int typeIndex, int periodIndex, const std::function<void()>& refresh = {});

struct EventRow {
    int EType = 0;
    Cardinal Packed = 0;   // the entry's time stamp as the meter sent it
    TDateTime Date = -1;   // the stamp as a date-time; -1 when it is not one
    std::string DateText;  // "dd.mm.yyyy hh:nn:ss"; empty when the stamp is not a date-time
    std::string Spec;
    std::string SpecHex;
};

// Sorts the entries newest first (in the record, as the list shows them) and gives one row each.
std::vector<EventRow> UpdatePage8Rows(TRegistryData& r);
// "2014-03-10T12:00:00"; empty when the stamp is not a date-time.
std::string EventIsoDate(const EventRow& row);

// The names RegCombo8 offers, and its choice kept within them.
std::vector<std::string> EventTypeNames(const TRegistryList& list);
int KeptChoice(int previous, int count);

}  // namespace lumenor
