/*
 * Reads the chosen groups of values from one meter and lays them out as named texts.
 * RoundOperation wraps ReadRound in a session operation; ReadRound runs the read steps into the
 * session's records, and after each group a Put function formats it into the row. RoundColumns
 * describes the same groups for the table. Columns and values meet only through their names, so a
 * name changed on one side must change on the other, or its column stays empty.
 */
#include "batch/MeterRound.h"

#include <cmath>

#include "base/Hex.h"
#include "base/NumberFormat.h"
#include "meter/Encodings.h"
#include "pages/ArchivePage.h"
#include "pages/ArchiveReading.h"
#include "pages/PageFormat.h"
#include "pages/ParametersSteps.h"
#include "pages/ReadingsSteps.h"
#include "pages/StateStep.h"

namespace lumenor {
namespace {

constexpr int Tariffs = 8;
constexpr double SecondsPerDay = 86400;
// Every energy value with the same two decimals, so a column of them lines up and a spreadsheet
// takes each for a number.
constexpr char EnergyFormat[] = "0.00";

// "03.2014": the month the month-end columns are of.
std::string MonthText(const RoundChoices& c) { return TwoDigits(c.Month) + "." + std::to_string(2000 + c.Year); }

// t1 ... t8 and sum, after a prefix of their group.
std::string RegisterName(const char* prefix, int tariff) {
    // Tariff counts from 0: 0..7 give t1..t8, and 8 (Tariffs) gives sum, as in "energy_t1" and
    // "energy_sum".
    return std::string(prefix) + (tariff < Tariffs ? "t" + std::to_string(tariff + 1) : std::string("sum"));
}

// "Тариф 1, кВт*ч", or after a month "03.2014: тариф 1, кВт*ч".
std::string RegisterCaption(const std::string& month, int tariff) {
    const bool first = month.empty();
    const std::string name = tariff < Tariffs ? (first ? "Тариф " : "тариф ") + std::to_string(tariff + 1)
                                              : std::string(first ? "Сумма" : "сумма");
    return (first ? "" : month + ": ") + name + ", кВт*ч";
}

void AddRegisterColumns(std::vector<RoundColumn>& out, const char* prefix, const std::string& month) {
    // The bound is inclusive, which makes nine columns: eight tariffs and the sum.
    for (int t = 0; t <= Tariffs; ++t) out.push_back({RegisterName(prefix, t), RegisterCaption(month, t), true});
}

constexpr char EnergyPrefix[] = "energy_";
constexpr char MonthEndPrefix[] = "month_end_";

// The flags of the state word a person acts on, in the words of the table.
constexpr struct {
    std::uint32_t Bit;
    const char* Text;
} StateFlags[] = {
    {StateBit::RelayDisconnected, "реле отключено"},
    {StateBit::CaseCoverOpen, "крышка корпуса снята"},
    {StateBit::TerminalCoverOpen, "клеммная крышка снята"},
    {StateBit::BatteryLow, "батарейка разряжена"},
    {StateBit::PenaltyMode, "штрафной режим"},
    {StateBit::JumperFitted, "перемычка установлена"},
    {StateBit::MemoryReadFault, "ошибка чтения ПЗУ"},
    {StateBit::MemoryWriteFault, "ошибка записи ПЗУ"},
};

// Texts follow the order of StateFlags, joined with ", "; with none of these bits set the result
// is empty.
std::string FlagsText(std::uint32_t bits) {
    std::string text;
    for (const auto& flag : StateFlags)
        if (bits & flag.Bit) text += (text.empty() ? "" : ", ") + std::string(flag.Text);
    return text;
}

void PutIdentification(const TInfoData& d, RoundValues& v) {
    v["serial_number"] = std::to_string(d.SerialNumber);
    v["system_number"] = std::to_string(d.SystemNumber);
    // An invalid group address or a zero production date leaves its key out, so the table shows a
    // gap instead of a false value.
    if (d.GroupAddrValid) v["group_address"] = std::to_string(d.GroupAddr);
    if (d.ProductDate != 0) v["production_date"] = FormatDateTime("yyyy-mm-dd", d.ProductDate);
    v["hardware_version"] = WordToHex(d.VerHard);
    v["firmware_version"] = WordToHex(d.VerSoft);
}

// now: the computer's clock when the meter's was read.
void PutClock(const TVariablesData& d, TDateTime now, RoundValues& v) {
    TDateTime meter = 0;
    // A year below 100 is taken as an offset from 2000: 14 becomes 2014, while 2014 stays as it
    // is.
    const int year = d.i_year < 100 ? d.i_year + 2000 : d.i_year;
    // Readings marked invalid and dates that cannot be encoded end alike: the note is set and both
    // clock columns stay missing, but the meter still counts as read.
    if (!d.Valid1 || !TryEncodeDateTime({year, d.i_month, d.i_day, d.i_hour, d.i_minute, d.i_second, 0}, meter)) {
        v[RoundNote] = InvalidClockNote;
        return;
    }
    // ISO 8601; the offset is the meter's clock minus the computer's.
    v["meter_time"] = FormatDateTime("yyyy-mm-ddThh:nn:ss", meter);
    // TDateTime counts days, so a difference of 0.0005 gives 43.2 and is written as 43 seconds. A
    // positive number means the meter's clock is ahead.
    v["clock_offset_s"] = std::to_string(std::lround((meter - now) * SecondsPerDay));
}

void PutEnergy(const TVariablesData& d, RoundValues& v) {
    for (int t = 0; t < Tariffs; ++t)
        v[RegisterName(EnergyPrefix, t)] = FormatFloat(EnergyFormat, d.cntr[static_cast<std::size_t>(t)]);
    v[RegisterName(EnergyPrefix, Tariffs)] = FormatFloat(EnergyFormat, d.cntr_sum);
}

void PutState(const TVariablesData& d, RoundValues& v) {
    // The high 16 bits come first, so the two halves read as one 32-bit hexadecimal number.
    v["state_word"] = WordToHex(static_cast<Word>(d.StateBits >> 16)) + WordToHex(static_cast<Word>(d.StateBits));
    v["current_tariff"] = std::to_string(CurrentTariff(d.StateBits));
    v["state_flags"] = FlagsText(d.StateBits);
}

// The chosen month's row of the archive as the archive page reads it; nothing when the meter does
// not have that month.
void PutMonthEnd(const TArchiveData& a, const RoundChoices& c, RoundValues& v) {
    // Month in the high byte, year minus 2000 in the low one: March 2014 is 3 * 256 + 14 = 782. It
    // must match the form of ArchiveRow::Date.
    const int date = c.Month * 256 + c.Year;
    for (const ArchiveRow& row : UpdatePage6Rows(a)) {
        if (row.Type != ArchiveRow::Month || row.Date != date) continue;
        for (int t = 0; t <= Tariffs; ++t) {
            // Relies on ArchiveColumn placing the eight tariffs and then the sum one after another
            // from T1.
            const auto column = static_cast<ArchiveColumn>(static_cast<int>(ArchiveColumn::T1) + t);
            // A register without a value is skipped on its own; the rest of the month's row is
            // still filled.
            if (const std::optional<double> value = ArchiveValue(row, column))
                v[RegisterName(MonthEndPrefix, t)] = FormatFloat(EnergyFormat, *value);
        }
        return;
    }
}

// Stops at the first required step that fails, which can leave v partly filled; RoundOperation
// therefore passes a local map. Each Put function runs only after its read has succeeded.
bool ReadRound(OperationContext& c, const RoundChoices& choices, RoundValues& v) {
    MeterRecords& r = *c.S.Records;
    if (choices.Identification) {
        if (!ReadIdsStep(c, r.InfoData)) return false;
        ReadGroupAddressStep(c, r.InfoData, GroupAddressFailure::Silent);  // a meter without one is still read
        PutIdentification(r.InfoData, v);
    }
    if (choices.Clock) {
        if (!ReadClockStep(c, r.VarData)) return false;
        // The computer's time is taken directly after the clock read, so the slower reads that
        // follow do not add to the offset.
        PutClock(r.VarData, c.S.Ui.CurrentTime(), v);
    }
    if (choices.Energy) {
        if (!ReadRegistersStep(c, r.VarData)) return false;
        PutEnergy(r.VarData, v);
    }
    if (choices.State) {
        if (!ReadStateStep(c, r.VarData)) return false;
        PutState(r.VarData, v);
    }
    if (choices.MonthEnd) {
        // Clears the month archive before reading, so that PutMonthEnd does not pick up a row from
        // an earlier read.
        ClearMonthArchive(r.ArchData);
        const Byte m = choices.Month, y = choices.Year;
        // The chosen month is given as both ends of the range, so one month is asked for.
        if (!ReadMonthArchive(c, r.ArchData, m, y, m, y, true)) return false;
        PutMonthEnd(r.ArchData, choices, v);
    }
    return true;
}

}  // namespace

// The order of the groups here is the order of the table's columns; RoundValues is a map and keeps
// no such order.
std::vector<RoundColumn> RoundColumns(const RoundChoices& c) {
    std::vector<RoundColumn> out;
    if (c.Identification)
        out.insert(out.end(), {{"serial_number", "Серийный номер"},
                               {"system_number", "Системный номер"},
                               {"group_address", "Групповой адрес"},
                               {"production_date", "Дата производства"},
                               {"hardware_version", "Версия аппаратной части"},
                               {"firmware_version", "Версия встроенного ПО"}});
    if (c.Clock) out.insert(out.end(), {{"meter_time", "Время счетчика"}, {"clock_offset_s", "Расхождение часов, с"}});
    if (c.Energy) AddRegisterColumns(out, EnergyPrefix, "");
    if (c.State)
        out.insert(
            out.end(),
            {{"state_word", "Слово состояния"}, {"current_tariff", "Текущий тариф"}, {"state_flags", "Состояние"}});
    if (c.MonthEnd) AddRegisterColumns(out, MonthEndPrefix, MonthText(c));
    return out;
}

MeterOperation RoundOperation(const RoundChoices& choices, RoundValues& values) {
    // The choices are copied, but values is held by reference and must outlive the returned
    // operation.
    return [choices, &values](Session& s) {
        // Cleared before anything is read, so a failed meter cannot show the previous meter's row.
        values.clear();
        RoundValues read;
        OperationResult ended = s.RunOperation(
            [&](OperationContext& c) { return ReadRound(c, choices, read) ? StepsEnd::Close : StepsEnd::Failed; });
        // The row is handed over only when the whole operation ended well, not merely when the
        // reads did.
        if (ended) values = std::move(read);
        return ended;
    };
}

}  // namespace lumenor
