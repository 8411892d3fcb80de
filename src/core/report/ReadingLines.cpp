// Clock, energy registers and state as the report lists them.
#include "base/NumberFormat.h"
#include "link/ValueNames.h"
#include "meter/Encodings.h"
#include "report/ReportLines.h"

namespace lumenor {
namespace {

// The bit's name follows its label after a TAB, only while the bit is set.
struct StateLine {
    const char* Label;
    std::uint32_t Bit;
};

constexpr StateLine StateLines[] = {
    {"Состояние нагрузки: ", StateBit::RelayDisconnected},
    {"Состояние датчика вскрытия корпуса: ", StateBit::CaseCoverOpen},
    {"Состояние датчика вскрытия клеммной крышки: ", StateBit::TerminalCoverOpen},
};

}  // namespace

// Without a valid clock the heading is left out too, so no empty section appears.
void AddClockLines(ReportLines& out, const TVariablesData& v) {
    if (!v.Valid1) return;
    out.insert(out.end(), {"", "Показания часов/календаря",
                           StampText(v.i_day, v.i_month, v.i_year, v.i_hour, v.i_minute, v.i_second)});
}

void AddRegisterLines(ReportLines& out, const TVariablesData& v) {
    out.insert(out.end(), {"", "Показания счетчиков электроэнергии"});
    // Sums only the registers among the first four that are marked present; it stays 0 when none
    // is.
    double sum4 = 0;
    for (int n = 1; n <= 8; ++n) {
        std::string line = "Тариф " + std::to_string(n) + ", кВт*ч: ";
        // Bit n - 1 marks register n as present. With a status of 0x05, tariffs 1 and 3 get values
        // and the other six lines keep just their label.
        if (v.cntr_status1 & (1u << (n - 1))) {
            line += "\t" + FormatFloat("0.00", v.cntr[static_cast<std::size_t>(n - 1)]);
            if (n <= 4) sum4 += v.cntr[static_cast<std::size_t>(n - 1)];
        }
        out.push_back(line);
    }
    out.push_back("Сумма по 4 тарифам, кВт*ч: \t" + FormatFloat("0.00", sum4));
    // This total is taken from the record and not added up here; bit 0 of the second status word
    // says whether it is present.
    out.push_back("Сумма по 8 тарифам, кВт*ч: " + ((v.cntr_status2 & 1) ? "\t" + FormatFloat("0.00", v.cntr_sum) : ""));
}

void AddStateLines(ReportLines& out, const TVariablesData& v) {
    out.insert(out.end(), {"", "Состояние счетчика"});
    out.push_back("Текущая мощность нагрузки, Вт: \t" + std::to_string(v.LoadPwr));
    out.push_back("Текущее сетевое напряжение, В: \t" + FormatFloat("0.0", v.Voltage * VoltageUnit));
    for (const StateLine& s : StateLines)
        out.push_back(std::string(s.Label) + ((v.StateBits & s.Bit) ? "\t" + std::string(StateBitName(s.Bit)) : ""));
}

}  // namespace lumenor
