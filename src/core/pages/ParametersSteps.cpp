#include "pages/ParametersSteps.h"

#include "app/Session.h"

namespace lumenor {
namespace {

// The change dates asked for, as years counted from 2000: from 2012, the first year the dates
// dialog offers, to 2050, which the table's 50 entries hold. The meter answers for the years it has.
constexpr Byte FirstSummerWinterYear = 12;
constexpr Byte LastSummerWinterYear = 50;

constexpr char GroupAddressText[] = "Считать групповой адрес счетчика электроэнергии";

}  // namespace

void InvalidateParameters(TInfoData& d) {
    d.Valid1 = d.Valid2 = d.Valid3 = d.Valid4 = d.Valid5 = d.GroupAddrValid = false;
}

bool ReadIdsStep(OperationContext& c, TInfoData& d) {
    if (!c.Step("Считать идентификаторы счетчика...", [&] {
            return c.S.Commands.ReadCounterIds(c.Target, d.VerHard, d.NameSoft, d.VerSoft, d.Firmware_CRC,
                                               d.ProductDate, d.SerialNumber, d.SystemNumber);
        }))
        return false;
    d.Valid1 = true;
    return true;
}

bool ReadVarsStep(OperationContext& c, TInfoData& d) {
    if (!c.Step("Считать переменные счетчика...",
                [&] { return c.S.Commands.ReadCounterVars(c.Target, d.LimPwr, d.LimEng, d.TimeOff, d.FineTarif); }))
        return false;
    d.Valid2 = true;
    return true;
}

bool ReadSummerWinterStep(OperationContext& c, TInfoData& d) {
    // The command narrows the range to the years the meter answers for.
    Byte first = FirstSummerWinterYear, last = LastSummerWinterYear;
    if (!c.Step("Считать даты перехода на летнее/зимнее время...",
                [&] { return c.S.Commands.ReadCounterSummerWinterDates(c.Target, first, last, d.SWDates); }))
        return false;
    d.Valid4 = true;
    return true;
}

bool ReadMetroConstsStep(OperationContext& c, TInfoData& d) {
    if (!c.Step("Считать метрологические константы счетчика...",
                [&] { return c.S.Commands.ReadCounterMetroConsts(c.Target, d.CMC); }))
        return false;
    d.Valid5 = true;
    return true;
}

bool ReadGroupAddressStep(OperationContext& c, TInfoData& d, GroupAddressFailure failure) {
    Word address = 0;
    const auto read = [&] { return c.S.Commands.ReadGroupAddressCounter(c.Target, address); };
    d.GroupAddrValid = failure == GroupAddressFailure::Silent ? c.SilentStep(GroupAddressText, read)
                                                              : c.Step(GroupAddressText, read);
    // A failed read leaves the address held before; only the flag says it is not this meter's.
    if (d.GroupAddrValid) d.GroupAddr = address;
    return d.GroupAddrValid;
}

}  // namespace lumenor
