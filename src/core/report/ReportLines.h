#pragma once
// The lines of the text report, section by section, from the records the read-out fills. Each
// section after the first begins with an empty line; TAB separates a label from its value.
#include <string>
#include <vector>

#include "meter/Records.h"

namespace lumenor {

using ReportLines = std::vector<std::string>;

// What the meter says about itself (identification, limits, state, dates, constants).
void AddIdentificationLines(ReportLines& out, const TInfoData& info);
void AddVariablesLines(ReportLines& out, const TInfoData& info);
void AddParametersLines(ReportLines& out, const TInfoData& info);
void AddSummerWinterLines(ReportLines& out, const TCounterSummerWinterDates& dates);
void AddMetroLines(ReportLines& out, const TCounterMetroConsts& cmc);
void AddGroupAddressLines(ReportLines& out, Word groupAddr);

// Lines the identification and variables sections hold before this read-out has read their
// values (the group address and the state word come later), and the replacement of the first
// line with the same label once it has.
std::string GroupAddressLine(Word groupAddr);
std::string TariffCountLine(std::uint32_t stateBits);
void CompleteLine(ReportLines& out, const std::string& line);

// The holiday list and the month zone lists of the schedule.
void AddScheduleLines(ReportLines& out, const TTariffList& schedule);

// Clock (only a plausible one is held), energy registers, state.
void AddClockLines(ReportLines& out, const TVariablesData& vars);
void AddRegisterLines(ReportLines& out, const TVariablesData& vars);
void AddStateLines(ReportLines& out, const TVariablesData& vars);

// Archives: nothing when no record arrived.
void AddMonthArchiveLines(ReportLines& out, const TArchiveData& arch);
void AddSliceLines(ReportLines& out, const TArchiveData& arch);
// One event type's entries in the record's order under its name; the heading "Журнал работы"
// goes before the first type only.
void AddEventLines(ReportLines& out, const std::string& typeName, const TRegistryData& events, bool withHeading);

// Small formats the sections share.
std::string FourDigits(int v);
// "dd.mm.yyyy hh:nn:ss" of separate fields; a year below 100 counts from 2000.
std::string StampText(int day, int month, int year, int hour, int minute, int second);

}  // namespace lumenor
