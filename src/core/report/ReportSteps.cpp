// The read-out of the text report, one step per section: each reads into the same record as the
// page that shows it and then appends its section's lines.
#include "meter/Encodings.h"
#include "pages/ParametersSteps.h"
#include "pages/ReadingsSteps.h"
#include "report/ArchiveSteps.h"
#include "report/TextReport.h"
#include "tariff/Schedule.h"
#include "tariff/ScheduleTransfer.h"

namespace lumenor {
namespace {

using ReportStep = bool (*)(OperationContext&, const ReportOptions&, ReportLines&);

bool Identification(OperationContext& c, const ReportOptions&, ReportLines& out) {
    TInfoData& d = c.S.Records->InfoData;
    InvalidateParameters(d);
    if (!ReadIdsStep(c, d)) return false;
    AddIdentificationLines(out, d);  // its group address line is completed once the group address is read
    return true;
}

bool Variables(OperationContext& c, const ReportOptions&, ReportLines& out) {
    TInfoData& d = c.S.Records->InfoData;
    if (!ReadVarsStep(c, d)) return false;
    AddVariablesLines(out, d);  // its tariff count is completed once the next step has read the state
    return true;
}

bool Parameters(OperationContext& c, const ReportOptions&, ReportLines& out) {
    TInfoData& d = c.S.Records->InfoData;
    if (!ReadStateStep(c, d)) return false;
    AddParametersLines(out, d);
    return true;
}

bool SummerWinterDates(OperationContext& c, const ReportOptions&, ReportLines& out) {
    TInfoData& d = c.S.Records->InfoData;
    if (!ReadSummerWinterStep(c, d)) return false;
    AddSummerWinterLines(out, d.SWDates);
    return true;
}

bool MetroConsts(OperationContext& c, const ReportOptions&, ReportLines& out) {
    TInfoData& d = c.S.Records->InfoData;
    if (!ReadMetroConstsStep(c, d)) return false;
    AddMetroLines(out, d.CMC);
    return true;
}

// Retried like every step, its last try saying why it failed; but a meter that does not give its
// group address still gets a complete report without that section.
bool GroupAddress(OperationContext& c, const ReportOptions&, ReportLines& out) {
    TInfoData& d = c.S.Records->InfoData;
    if (ReadGroupAddressStep(c, d, GroupAddressFailure::Shown)) AddGroupAddressLines(out, d.GroupAddr);
    return true;
}

bool Schedule(OperationContext& c, const ReportOptions&, ReportLines& out) {
    TTariffList& t = c.S.Records->TariffList;
    t.Valid1 = t.Valid2 = t.Valid3 = false;
    if (!ReadScheduleTables(c, t)) return false;
    RebuildFromMeterTables(t);
    AddScheduleLines(out, t);
    return true;
}

bool Clock(OperationContext& c, const ReportOptions&, ReportLines& out) {
    TVariablesData& d = c.S.Records->VarData;
    d.Valid1 = d.Valid2 = d.Valid3 = false;
    if (!ReadClockStep(c, d)) return false;
    AddClockLines(out, d);  // an impossible clock is left out, the read-out goes on
    return true;
}

bool Registers(OperationContext& c, const ReportOptions&, ReportLines& out) {
    TVariablesData& d = c.S.Records->VarData;
    if (!ReadRegistersStep(c, d)) return false;
    AddRegisterLines(out, d);
    return true;
}

bool State(OperationContext& c, const ReportOptions&, ReportLines& out) {
    TVariablesData& d = c.S.Records->VarData;
    if (!ReadStateStep(c, d)) return false;
    AddStateLines(out, d);
    return true;
}

// In the order of the report's sections; the closing command follows in the operation runner.
constexpr ReportStep Steps[] = {
    Identification, Variables, Parameters, SummerWinterDates, MetroConsts, GroupAddress, Schedule,
    Clock, Registers, State, MonthArchiveStep, SliceArchiveStep, EventLogSteps,
};

}  // namespace

bool ReadReport(OperationContext& c, const ReportOptions& o, ReportLines& lines) {
    for (const ReportStep step : Steps)
        if (!step(c, o, lines)) return false;
    // The first sections are written before the read-out reaches the state word and the group
    // address: they state what this read-out read, not what the program held before it. A group
    // address that did not answer leaves the one held before.
    const TInfoData& d = c.S.Records->InfoData;
    CompleteLine(lines, TariffCountLine(d.StateBits));
    CompleteLine(lines, GroupAddressLine(d.GroupAddr));
    return true;
}

}  // namespace lumenor
