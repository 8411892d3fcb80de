#include "pages/ParametersPage.h"

#include "base/Hex.h"
#include "base/NumberFormat.h"
#include "meter/Encodings.h"
#include "pages/PageFormat.h"
#include "pages/ParametersSteps.h"

namespace lumenor {
namespace {

// High half first: 0x12345678 is shown as the words 1234 and 5678 with a blank between.
std::string HexPair(std::uint32_t v) {
    return WordToHex(static_cast<Word>(v >> 16)) + " " + WordToHex(static_cast<Word>(v));
}

// Six stamp bytes: second, minute, hour, year - 2000, month, day.
std::string CalibrationStamp(const std::array<Byte, 6>& b) {
    // The bytes are taken from the last to the first, so 5, 30, 14, 21, 3, 9 reads "09.03.2021
    // 14:30:05".
    return TwoDigits(b[5]) + "." + TwoDigits(b[4]) + "." + std::to_string(2000 + b[3]) + "  " + TwoDigits(b[2]) +
           ":" + TwoDigits(b[1]) + ":" + TwoDigits(b[0]);
}

// Accepts a year with or without its century: 24 becomes 2024, and 2024 stays as it is.
int FullYear(int year) { return year < 100 ? year + 2000 : year; }

constexpr StateBox StateBoxes[] = {
    {"CB3_2", StateBit::RelayOffOnPowerLimit, ""},  {"CB3_3", StateBit::RestrictOnPowerLimit},
    {"CB3_4", StateBit::PenaltyOnPowerLimit},       {"CB3_5", StateBit::RelayOffOnEnergyLimit},
    {"CB3_6", StateBit::PenaltyOnEnergyLimit},      {"CB3_7", StateBit::RelayOffOnOvervoltage},
    {"CB3_8", StateBit::EraseAllowed},              {"CB3_9", StateBit::SingleTariff},
};

// Fields are added even when their value is unknown, with an empty text, because looking up a
// control that is not in the PageView throws. A serial number of 0xFFFFFFFF and a production date
// of 0 count as unknown. The group address has its own flag, since its read may fail while the
// others succeed.
void AddIdentification(PageView& v, const TInfoData& d) {
    const bool ok = d.Valid1;
    v.Field("Edit3_1", "Серийный номер", ok && d.SerialNumber != 0xFFFFFFFFu ? std::to_string(d.SerialNumber) : "");
    v.Field("Edit3_2", "Системный номер", ok ? std::to_string(d.SystemNumber) : "");
    v.Field("Edit3_12", "Групповой адрес", d.GroupAddrValid ? std::to_string(d.GroupAddr) : "");
    v.Field("Edit3_3", "Дата производства", ok && d.ProductDate != 0 ? FormatDateTime("dd.mm.yyyy", d.ProductDate) : "");
    v.Field("Edit3_4", "Версия аппаратной части", ok ? WordToHex(d.VerHard) : "");
    v.Field("Edit3_5", "Версия встроенного ПО", ok ? WordToHex(d.VerSoft) : "");
    v.Field("Edit3_6", "Имя встроенного ПО", ok ? HexPair(d.NameSoft) : "");
    v.Field("Edit3_7", "КС встроенного ПО", ok ? HexPair(d.Firmware_CRC) : "");
}

void AddLimitsAndState(PageView& v, const TInfoData& d) {
    auto limit = [&](int value) { return d.Valid2 ? std::to_string(value) : std::string(); };
    v.Field("Edit3_8", "Лимит мощности, Вт", limit(d.LimPwr));
    v.Field("Edit3_9", "Лимит энергии, кВт*ч", limit(d.LimEng));
    v.Field("Edit3_10", "Штрафной тариф, 1...8", limit(d.FineTarif));
    v.Field("Edit3_11", "Длительность ограничения, с", limit(d.TimeOff));
    v.Field("Edit3_22", "Число тарифов", limit(TariffCount(d.StateBits)));
    std::string speed = "Скорость RS-485: ";
    if (d.Valid3) speed += std::to_string(SpeedFromCode(StateSpeedCode(d.StateBits))) + " бод";
    v.Label("Label20", speed);
    v.Check("CB3_1", "Летнее/зимнее время", false, false);
    for (const StateBox& box : StateBoxes) v.Check(box.Control, box.Caption(), d.Valid3 && (d.StateBits & box.Bit));
}

void AddConstants(PageView& v, const TInfoData& d) {
    const TCounterMetroConsts& c = d.CMC;
    const bool ok = d.Valid5;
    // The argument is formatted before ok is looked at, so the formatting below runs on whatever
    // the record holds and must cope with unread values.
    auto text = [&](std::string s) { return ok ? s : std::string(); };
    // Made unsigned so that the shift brings in zeros. The cast to Word then keeps bits 32 to 47,
    // so the 48-bit constant shows as three words.
    const auto clock = static_cast<std::uint64_t>(c.const_clock);
    v.Field("Edit3_13", "const_clock",
            text(WordToHex(static_cast<Word>(clock >> 32)) + " " + HexPair(static_cast<std::uint32_t>(clock))));
    v.Field("Edit3_13_1", "Период часов", text(FormatFloat("0.0#######", ClockPeriod(c.const_clock))));
    v.Field("Edit3_14", "c_PHASECORR1 ", text(WordToHex(c.c_PHASECORR1)));
    v.Field("Edit3_15", "c_GAINCORR1 ", text(WordToHex(c.c_GAINCORR1)));
    v.Field("Edit3_16", "c_POFFSET1 ", text(HexPair(c.c_POFFSET1)));
    v.Field("Edit3_17", "c_STARTCURR ", text(HexPair(c.c_STARTCURR)));
    v.Field("Edit3_18", "c_CORRCOMP ", text(WordToHex(c.c_CORRCOMP)));
    v.Field("Edit3_19", "kv1_10_2power32 ", text(HexPair(c.kv1_10_2power32)));
    v.Field("Edit3_20", "Дата калибровки часов", text(CalibrationStamp(c.ClockCalibDT)));
    v.Field("Edit3_21", "Дата калиб. метр. хар-к", text(CalibrationStamp(c.MetroCalibDT)));
}

}  // namespace

// The constant is sign and magnitude, not two's complement: the low 32 bits are the size, and a
// high word of 0xFFFF makes it negative. Any other high word counts as positive. 0x000080000000
// gives 1 + 0.5 = 1.5, and 0xFFFF80000000 gives 1 - 0.5 = 0.5.
double ClockPeriod(std::int64_t constClock) {
    const auto raw = static_cast<std::uint64_t>(constClock);
    const double magnitude = static_cast<double>(raw & 0xFFFFFFFFu);
    const bool negative = ((raw >> 32) & 0xFFFF) == 0xFFFF;
    return 1.0 + (negative ? -magnitude : magnitude) / 4294967296.0;
}

std::string SummerWinterCellText(Word word) {
    const SummerWinterDate d = DecodeSummerWinter(word);
    if (d.NoChange) return {};
    return TwoDigits(d.Day) + "." + TwoDigits(d.Month) + "   " + TwoDigits(d.Hour) + " ч.";
}

std::vector<DateRowTexts> SummerWinterRows(const TCounterSummerWinterDates& dates) {
    std::vector<DateRowTexts> rows;
    // The count is capped at the table's capacity so that a larger one cannot index past Items;
    // zero gives no rows. Valid4 is not visible here, so the caller has to look at it.
    for (int i = 0; i < std::min(dates.Count, TCounterSummerWinterDates::Capacity); ++i) {
        const TSummerWinterItem& item = dates.Items[i];
        rows.push_back({std::to_string(FullYear(item.Year)), SummerWinterCellText(item.Summer),
                        SummerWinterCellText(item.Winter)});
    }
    return rows;
}

// The order of these calls is the page order of the items.
PageView Page3View(const TInfoData& info) {
    PageView v;
    AddIdentification(v, info);
    AddLimitsAndState(v, info);
    AddConstants(v, info);
    return v;
}

OperationResult ReadParameters(Session& s, const std::function<void()>& refresh) {
    TInfoData& d = s.Records->InfoData;
    return s.RunOperation(
        [&](OperationContext& c) {
            InvalidateParameters(d);
            if (!ReadIdsStep(c, d) || !ReadVarsStep(c, d) || !ReadStateStep(c, d) || !ReadSummerWinterStep(c, d) ||
                !ReadMetroConstsStep(c, d))
                return StepsEnd::Failed;
            ReadGroupAddressStep(c, d, GroupAddressFailure::Silent);
            return StepsEnd::Close;
        },
        refresh);
}

}  // namespace lumenor
