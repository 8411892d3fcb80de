#include "pages/ReadingsPage.h"

#include "base/NumberFormat.h"
#include "meter/Encodings.h"
#include "pages/PageFormat.h"
#include "pages/ReadingsSteps.h"
#include "pages/StateStep.h"

namespace lumenor {
namespace {

constexpr StateBox StateBoxes[] = {
    {"CB4_1", StateBit::JumperFitted},     {"CB4_2", StateBit::PenaltyMode},
    {"CB4_3", StateBit::BatteryLow},       {"CB4_4", StateBit::OffByPowerLimit},
    {"CB4_5", StateBit::OffByEnergyLimit}, {"CB4_6", StateBit::OffByHighVoltage},
    {"CB4_7", StateBit::MemoryReadFault},  {"CB4_8", StateBit::MemoryWriteFault},
};

// The bit's name while it is set, else nothing.
std::string SetBitText(std::uint32_t stateBits, std::uint32_t bit) {
    return stateBits & bit ? std::string(StateBitName(bit)) : std::string();
}


// Rows 4 to 11 are left empty in the table and filled by the loop, tariff n landing in row 3 + n.
// FillRegisters and FillState write to fixed row numbers, so moving a label means moving its value
// there as well.
void FillLabels(Page4View& p) {
    static constexpr const char* Labels[Page4View::Rows] = {
        "Параметр", "Дата", "Время", "День недели", "", "", "", "", "", "", "", "",
        "Сумма по 4 тарифам, кВт*ч", "Сумма по 8 тарифам, кВт*ч", "Текущая мощность нагрузки, Вт",
        "Текущее сетевое напряжение, В", "Состояние нагрузки", "Состояние датчика вскрытия корпуса",
        "Состояние датчика вскрытия клеммной крышки"};
    for (int row = 0; row < Page4View::Rows; ++row) p.Grid[row][0] = Labels[row];
    for (int n = 1; n <= 8; ++n) p.Grid[3 + n][0] = "Тариф " + std::to_string(n) + ", кВт*ч";
    p.Grid[0][1] = "Значение";
}

void FillClock(Page4View& p, const TVariablesData& v) {
    if (!v.Valid1) return;
    const int year = v.i_year < 100 ? v.i_year + 2000 : v.i_year;
    p.Grid[1][1] = TwoDigits(v.i_day) + "." + TwoDigits(v.i_month) + "." + std::to_string(year);
    p.Grid[2][1] = TwoDigits(v.i_hour) + ":" + TwoDigits(v.i_minute) + ":" + TwoDigits(v.i_second);
    p.Grid[3][1] = v.i_day_of_week < 7 ? std::string(WeekdayNames[v.i_day_of_week]) : "";
}

void FillRegisters(Page4View& p, const TVariablesData& v) {
    if (!v.Valid2) return;
    double sum4 = 0;
    for (int i = 0; i < 8; ++i) {
        // Bit i of cntr_status1 says that register i holds a value; others stay blank and out of
        // the sum. With status 0x05 and registers 10.5, 3 and 2.25, rows 4 and 6 are filled and
        // the four-tariff sum is 12.75.
        if (!(v.cntr_status1 & (1u << i))) continue;
        p.Grid[4 + i][1] = FormatFloat("0.00", v.cntr[i]);
        if (i < 4) sum4 += v.cntr[i];
    }
    p.Grid[12][1] = FormatFloat("0.00", sum4);
    // This total comes from the meter rather than from adding up here, and has its own status bit.
    if (v.cntr_status2 & 1) p.Grid[13][1] = FormatFloat("0.00", v.cntr_sum);
    const int tariffs = TariffCount(v.StateBits);
    // First row to grey: one tariff greys rows 5 to 11, four tariffs grey rows 8 to 11. Any other
    // count starts at 12, past the last tariff row, so the loop does nothing.
    const int firstGrey = tariffs == 1 ? 5 : tariffs == 4 ? 8 : 12;
    for (int row = firstGrey; row <= 11; ++row) p.Grey[row] = true;
}

void FillState(Page4View& p, const TVariablesData& v) {
    const bool ok = v.Valid3;
    if (ok) {
        p.Grid[14][1] = std::to_string(v.LoadPwr);
        p.Grid[15][1] = FormatFloat("0.0", v.Voltage * VoltageUnit);
        p.Grid[16][1] = SetBitText(v.StateBits, StateBit::RelayDisconnected);
        p.Grid[17][1] = SetBitText(v.StateBits, StateBit::CaseCoverOpen);
        p.Grid[18][1] = SetBitText(v.StateBits, StateBit::TerminalCoverOpen);
    }
    for (const StateBox& box : StateBoxes) p.Items.Check(box.Control, box.Caption(), ok && (v.StateBits & box.Bit));
    auto text = [&](std::string s) { return ok ? s : std::string(); };
    p.Items.Field("Edit4_1", "Текущий тариф", text(std::to_string(CurrentTariff(v.StateBits))));
    p.Items.Field("Edit4_2", "Остаток лимита энергии, кВт*ч", text(std::to_string(v.RemPwrLimit)));
    p.Items.Field("Edit4_3", "Остаток паузы реле, с", text(FormatFloat("0.0#", v.RemRelay * RelayPauseUnit)));
    p.Items.Items.back().Visible = false;
    p.Items.Field("Edit4_4", "Остаток времени откл. нагрузки", text(FormatDateTime("hh:nn:ss", v.RemTimeOff / 86400.0)));
}

}  // namespace

// Each part is tested on its own, the day against 31 whatever the month; the year is not looked
// at.
bool PlausibleClock(const TCounterDateTime& t) {
    return t.Sec < 60 && t.Min < 60 && t.Hour < 24 && t.Day >= 1 && t.Day <= 31 && t.Month >= 1 && t.Month <= 12;
}

Page4View UpdatePage4View(const TVariablesData& v) {
    Page4View p;
    FillLabels(p);
    FillClock(p, v);
    FillRegisters(p, v);
    FillState(p, v);
    return p;
}

OperationResult ReadReadings(Session& s, const std::function<void()>& refresh) {
    TVariablesData& d = s.Records->VarData;
    return s.RunOperation(
        [&](OperationContext& c) {
            d.Valid1 = d.Valid2 = d.Valid3 = false;
            if (!ReadClockStep(c, d) || !ReadRegistersStep(c, d) || !ReadStateStep(c, d)) return StepsEnd::Failed;
            return StepsEnd::Close;
        },
        refresh);
}

}  // namespace lumenor
