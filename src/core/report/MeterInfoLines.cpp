// Identification, variables, parameters, summer/winter dates, constants and group address.
#include <algorithm>
#include <cmath>

#include "base/Hex.h"
#include "base/NumberFormat.h"
#include "link/ValueNames.h"
#include "meter/Encodings.h"
#include "pages/PageFormat.h"
#include "pages/ParametersPage.h"
#include "report/ReportLines.h"

namespace lumenor {
namespace {

constexpr char Tab = '\t';

// Splits a 32-bit value into its two 16-bit halves, high half first: 0x00120034 gives the words
// 0x0012 and 0x0034. The cast of the low half is what drops the upper bits.
std::string HexPair(std::uint32_t v) {
    return WordToHex(static_cast<Word>(v >> 16)) + " " + WordToHex(static_cast<Word>(v));
}

// The setup flags in the order the report lists them, each by its name.
constexpr std::uint32_t ParameterFlags[] = {
    StateBit::RelayOffOnPowerLimit,  StateBit::RestrictOnPowerLimit,  StateBit::PenaltyOnPowerLimit,
    StateBit::RelayOffOnEnergyLimit, StateBit::PenaltyOnEnergyLimit, StateBit::RelayOffOnOvervoltage,
    StateBit::EraseAllowed,          StateBit::SingleTariff,
};

// Six bytes: second, minute, hour, year - 2000, month, day.
std::string CalibrationStamp(const std::array<Byte, 6>& b) {
    // The bytes run from index 0 as second, minute, hour, year, month, day, so they are passed by
    // index and not in sequence. For {30, 15, 10, 24, 3, 7} the stamp is 07.03.2024 10:15:30.
    // Adding 2000 here hands StampText a full year, which it leaves as it is.
    return StampText(b[5], b[4], 2000 + b[3], b[2], b[1], b[0]);
}

// An empty cell text drops the label as well, so a year without that changeover shows no dangling
// label. The label is made a std::string first because a char plus a const char* would be pointer
// arithmetic.
std::string SummerWinterEntry(const char* label, Word word) {
    const std::string cell = SummerWinterCellText(word);
    return cell.empty() ? std::string() : Tab + std::string(label) + cell;
}

}  // namespace

// Pads with zeros on the left, so 7 becomes "0007"; a text of four or more characters is returned
// unchanged.
std::string FourDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

// Formats the fields as given, with no check that they form a real date; callers that care must
// check before, as AddClockLines does with Valid1.
std::string StampText(int day, int month, int year, int hour, int minute, int second) {
    // 13 becomes 2013, while 2013 stays 2013.
    const int fullYear = year < 100 ? year + 2000 : year;
    return TwoDigits(day) + "." + TwoDigits(month) + "." + FourDigits(fullYear) + " " + TwoDigits(hour) + ":" +
           TwoDigits(minute) + ":" + TwoDigits(second);
}

void AddIdentificationLines(ReportLines& out, const TInfoData& d) {
    out.push_back("Идентификационные данные счетчика");
    out.push_back("Серийный номер: \t" + std::to_string(d.SerialNumber));
    out.push_back("Системный номер: \t" + std::to_string(d.SystemNumber));
    // May still hold the address from before this read-out. ReadReport replaces the line through
    // CompleteLine at the end, which works because both build it with the same GroupAddressLine
    // and so share the label.
    out.push_back(GroupAddressLine(d.GroupAddr));
    // 0 stands for no date, not for 30 December 1899.
    out.push_back("Дата производства: \t" + (d.ProductDate != 0 ? FormatDateTime("dd.mm.yyyy", d.ProductDate) : ""));
    out.push_back("Версия аппаратной части: \t" + WordToHex(d.VerHard));
    out.push_back("Версия встроенного ПО: \t" + WordToHex(d.VerSoft));
    out.push_back("Имя встроенного ПО: \t" + HexPair(d.NameSoft));
    out.push_back("КС встроенного ПО: \t" + HexPair(d.Firmware_CRC));
}

void AddVariablesLines(ReportLines& out, const TInfoData& d) {
    out.insert(out.end(), {"", "Переменные счетчика"});
    out.push_back("Лимит мощности, Вт: \t" + std::to_string(d.LimPwr));
    out.push_back("Лимит энергии, кВт*ч: \t" + std::to_string(d.LimEng));
    out.push_back("Штрафной тариф, 1...8: \t" + std::to_string(d.FineTarif));
    out.push_back("Длительность ограничения, с: \t" + std::to_string(d.TimeOff));
    // Provisional like the group address line: the state word is read one step later, and
    // CompleteLine then puts the final count here.
    out.push_back(TariffCountLine(d.StateBits));
}

void AddParametersLines(ReportLines& out, const TInfoData& d) {
    out.insert(out.end(), {"", "Параметры счетчика", "Летнее/зимнее время"});
    for (const std::uint32_t bit : ParameterFlags)
        if (d.StateBits & bit) out.emplace_back(StateBitName(bit));
    out.push_back("Скорость RS-485: \t" + std::to_string(SpeedFromCode(StateSpeedCode(d.StateBits))) +
                  " бод");
}

void AddSummerWinterLines(ReportLines& out, const TCounterSummerWinterDates& dates) {
    out.insert(out.end(), {"", "Даты перехода на летнее/зимнее время"});
    // The count comes from the record, so it is capped at the array's capacity to keep the index
    // in bounds.
    for (int i = 0; i < std::min(dates.Count, TCounterSummerWinterDates::Capacity); ++i) {
        const TSummerWinterItem& item = dates.Items[static_cast<std::size_t>(i)];
        // Accepts both a two-digit and a full year: 24 and 2024 both print as 2024.
        const int year = item.Year < 100 ? item.Year + 2000 : item.Year;
        out.push_back(std::to_string(year) + SummerWinterEntry(" ЛВ: ", item.Summer) +
                      SummerWinterEntry(" ЗВ: ", item.Winter));
    }
}

void AddMetroLines(ReportLines& out, const TCounterMetroConsts& c) {
    out.insert(out.end(), {"", "Метрологические константы счетчика"});
    // Printed as three 16-bit words, highest first: bits 32 to 47, then the low 32 bits through
    // HexPair. 0x000100020003 gives the words 0x0001, 0x0002 and 0x0003.
    const auto clock = static_cast<std::uint64_t>(c.const_clock);
    out.push_back("const_clock: \t" + WordToHex(static_cast<Word>(clock >> 32)) + " " +
                  HexPair(static_cast<std::uint32_t>(clock)));
    // A constant that yields an infinite or undefined period loses only this line; its raw hex
    // value above is still listed.
    if (const double period = ClockPeriod(c.const_clock); std::isfinite(period))
        out.push_back("Период часов: \t" + FormatFloat("0.0#######", period));
    out.push_back("c_PHASECORR1: \t" + WordToHex(c.c_PHASECORR1));
    out.push_back("c_GAINCORR1: \t" + WordToHex(c.c_GAINCORR1));
    out.push_back("c_POFFSET1: \t" + HexPair(c.c_POFFSET1));
    out.push_back("c_STARTCURR: \t" + HexPair(c.c_STARTCURR));
    out.push_back("c_CORRCOMP: \t" + WordToHex(c.c_CORRCOMP));
    out.push_back("kv1_10_2power32: \t" + HexPair(c.kv1_10_2power32));
    out.push_back("Дата калибровки часов: \t" + CalibrationStamp(c.ClockCalibDT));
    out.push_back("Дата калиб. метр. хар-к: \t" + CalibrationStamp(c.MetroCalibDT));
}

// A section of its own, in addition to the same line in the identification section; it is added
// only when the address was read.
void AddGroupAddressLines(ReportLines& out, Word groupAddr) { out.insert(out.end(), {"", GroupAddressLine(groupAddr)}); }

std::string GroupAddressLine(Word groupAddr) { return "Групповой адрес: \t" + std::to_string(groupAddr); }

std::string TariffCountLine(std::uint32_t stateBits) {
    return "Число тарифов: \t" + std::to_string(TariffCount(stateBits));
}

// The label is everything up to and including the first TAB, so the line must contain one: without
// it npos + 1 wraps to 0, and the empty label would match the first line of the report. Only the
// first match is replaced, which for the group address is the identification line, and nothing
// happens when no line matches.
void CompleteLine(ReportLines& out, const std::string& line) {
    const std::string label = line.substr(0, line.find('\t') + 1);
    const auto it = std::find_if(out.begin(), out.end(), [&](const std::string& l) { return l.starts_with(label); });
    if (it != out.end()) *it = line;
}

}  // namespace lumenor
