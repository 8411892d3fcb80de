#include "pages/TechnoPage.h"

#include <optional>

#include "base/NumberFormat.h"
#include "link/Exchange.h"
#include "pages/Calibration.h"

namespace lumenor {
namespace {

constexpr char ReadConstsStep[] = "Считать метрологические константы счетчика...";
constexpr char WriteConstsStep[] = "Записать константы для настройки метрологических характеристик...";

constexpr char ProductionDateCaption[] = "Дата производства";

namespace Selector {
constexpr Byte Clock = 0x01, Phase = 0x02, Gain = 0x04, LowCurrent = 0x28, Voltage = 0x40;
}

// Reads the present constants when asked, computes the new ones into the record and writes those
// the selector names; a failed computation ends the operation at once, without the closing
// command.
OperationResult Calibrate(Session& s, bool readFirst, Byte selector, const char* constant,
                          const std::function<bool(TCounterMetroConsts&)>& compute) {
    return s.RunOperation([&](OperationContext& c) {
        TCounterMetroConsts consts;
        if (readFirst && !c.Step(ReadConstsStep, [&] { return s.Commands.ReadCounterMetroConsts(c.Target, consts); }))
            return StepsEnd::Failed;
        if (!compute(consts)) {
            s.Ui.ShowError(std::string("Ошибка расчета ") + constant);
            return StepsEnd::Failed;
        }
        return c.Step(WriteConstsStep, [&] { return s.Commands.WriteCounterMetroConsts(c.Target, selector, consts); })
                   ? StepsEnd::Close
                   : StepsEnd::Failed;
    });
}

// Bridges the optional results of the calculations to the true or false that Calibrate expects. An
// empty result leaves the field as it was.
template <typename T, typename Field>
bool Assign(const std::optional<T>& value, Field& field) {
    if (!value) return false;
    field = *value;
    return true;
}

OperationResult OneStep(Session& s, std::string_view text, const std::function<ExchangeResult(const MeterTarget&)>& command, StepsEnd onSuccess) {
    return s.RunOperation([&](OperationContext& c) {
        return c.Step(text, [&] { return command(c.Target); }) ? onSuccess : StepsEnd::Failed;
    });
}

}  // namespace

OperationResult CalibrateGain(Session& s, EditField& error) {
    double e = 0;
    if (!GetEditValueDouble(s.Ui, error, "Основная погрешность счетчика", true, -99.99, 500, e))
        return OperationResult::RefusedField("Основная погрешность счетчика");
    return Calibrate(s, true, Selector::Gain, "c_GAINCORR1",
                     [&](TCounterMetroConsts& m) { return Assign(GainCorrection(m.c_GAINCORR1, e), m.c_GAINCORR1); });
}

OperationResult CalibratePhase(Session& s, EditField& error) {
    double e = 0;
    if (!GetEditValueDouble(s.Ui, error, "Погрешность при cos = 0.5", true, -20, 20, e))
        return OperationResult::RefusedField("Погрешность при cos = 0.5");
    return Calibrate(s, false, Selector::Phase, "c_PHASECORR1",
                     [&](TCounterMetroConsts& m) { return Assign(PhaseCorrection(e), m.c_PHASECORR1); });
}

OperationResult CalibrateLowCurrent(Session& s, EditField& error) {
    double e = 0;
    if (!GetEditValueDouble(s.Ui, error, "Погрешность при токе нагрузки 0.25 А", true, -20, 20, e))
        return OperationResult::RefusedField("Погрешность при токе нагрузки 0.25 А");
    return Calibrate(s, true, Selector::LowCurrent, "c_CORRCOMP", [&](TCounterMetroConsts& m) {
        const auto r = LowCurrentCorrectionFor(e, m.kv1_10_2power32, s.Settings.Cz_const);
        if (!r) return false;
        m.c_POFFSET1 = r->POffset;
        m.c_CORRCOMP = r->CorrComp;
        return true;
    });
}

OperationResult CalibrateVoltage(Session& s, EditField& v0Field, EditField& vmField) {
    double v0 = 0, vm = 0;
    if (!GetEditValueDouble(s.Ui, v0Field, "V0", true, 0, 500, v0)) return OperationResult::RefusedField("V0");
    if (!GetEditValueDouble(s.Ui, vmField, "Vm", true, 1, 500, vm)) return OperationResult::RefusedField("Vm");
    return Calibrate(s, true, Selector::Voltage, "kv1_10_2power32", [&](TCounterMetroConsts& m) {
        return Assign(VoltageCoefficient(v0, vm, m.kv1_10_2power32), m.kv1_10_2power32);
    });
}

OperationResult CalibrateClock(Session& s, EditField& period) {
    double tm = 0;
    if (!GetEditValueDouble(s.Ui, period, "Tm", true, 0.9, 1.1, tm)) return OperationResult::RefusedField("Tm");
    return Calibrate(s, true, Selector::Clock, "const_clock",
                     [&](TCounterMetroConsts& m) { return Assign(ClockConstant(tm), m.const_clock); });
}

OperationResult ClockCalibrationOn(Session& s) {
    return OneStep(s, "Включение режима калибровки часов...",
                   [&](const MeterTarget& a) { return s.Commands.WriteCounterClockCalibrateOn(a); }, StepsEnd::Done);
}

OperationResult ClockCalibrationOff(Session& s) {
    static constexpr std::uint8_t EndOfCalibration[5] = {0x55, 0x55, 0x55, 0x55, 0x55};
    OperationResult result = s.OpenForOperation();
    try {
        if (result) {
            const ExchangeResult sent = s.Link.SendRaw(EndOfCalibration);
            s.NoteLostPort(sent);
            if (!sent) result = OperationResult::Ended(EndOf(sent.Outcome));
        }
    } catch (...) {
        s.CloseAfterOperation();
        throw;
    }
    s.CloseAfterOperation();
    return result;
}

OperationResult EraseMemory(Session& s) {
    if (!s.Ui.Confirm(UserInterface::Confirmation::EraseMemory, "Все данные во внешнем ПЗУ будут стерты."))
        return OperationResult::Declined();
    return OneStep(s, "Стирание данных...", [&](const MeterTarget& a) { return s.Commands.WriteCounterClearData(a); },
                   StepsEnd::Close);
}

OperationResult SetMeterConstant(Session& s, bool high) {
    if (high)
        return OneStep(s, "Включить режим повышенной постоянной счетчика...",
                       [&](const MeterTarget& a) { return s.Commands.HighConstModeOnCounter(a); }, StepsEnd::Close);
    return OneStep(s, "Выключить режим повышенной постоянной счетчика...",
                   [&](const MeterTarget& a) { return s.Commands.HighConstModeOffCounter(a); }, StepsEnd::Close);
}

std::string NextSerialText(Cardinal written) { return written == HighestAddress ? "" : std::to_string(written + 1); }

// 12345678 gives "5678". Leading zeros are lost: 1230007 gives "7".
std::string SystemNumberFromSerial(Cardinal written) { return std::to_string(written % 10000); }

OperationResult WriteProduction(Session& s, EditField& serialField, TDateTime productionDate,
                                const std::function<void(Cardinal)>& written) {
    Cardinal serial = 0;
    if (!GetEditValueDWORD(s.Ui, serialField, "Серийный номер", true, 0, HighestAddress, serial))
        return OperationResult::RefusedField("Серийный номер");
    const TDateTime date = DateOf(productionDate);
    if (date == 0) {
        s.Ui.ShowError("Введите дату производства");
        return OperationResult::RefusedField(ProductionDateCaption);
    }
    if (date < EncodeDate(2013, 1, 1)) {
        s.Ui.ShowError("Дата производства должна быть не ранее 01.01.2013");
        return OperationResult::RefusedField(ProductionDateCaption);
    }
    const std::string question = "Серийный номер: " + std::to_string(serial) + "\r\nДата производства: " +
                                 FormatDateTime("dd.mm.yyyy", date) +
                                 "\r\nЗапись может быть выполнена только один раз!\r\nЗаписать?";
    if (!s.Ui.Confirm(UserInterface::Confirmation::SerialNumber, question)) return OperationResult::Declined();
    return s.RunOperation([&](OperationContext& c) {
        if (!c.Step("Записать серийный номер и дату производства...",
                    [&] { return s.Commands.WriteCounterSetupSerNumManDate(c.Target, serial, date); }))
            return StepsEnd::Failed;
        c.SerialNumberChanged(serial);
        if (written) written(serial);
        return StepsEnd::Close;
    });
}

PageView Page1View(const TTechnoData& d) {
    // Errors and the period keep two decimals, while the voltages drop trailing zeros: 220 is
    // shown as "220", not "220.00".
    auto text = [&d](const char* pattern, double value) { return d.Valid ? FormatFloat(pattern, value) : ""; };
    PageView v;
    v.Field("Edit1_1", "Погрешность,  %", text("0.00", d.BasicError));
    v.Field("Edit1_4", "V0", text("0.##", d.V0));
    v.Field("Edit1_5", "Vm", text("0.##", d.Vm));
    v.Field("Edit1_2", "Погрешность,  %", text("0.00", d.CosError));
    v.Field("Edit1_3", "Погрешность,  %", text("0.00", d.CurError));
    v.Field("Edit1_6", "Период часов, с", text("0.00", d.ClockPeriod));
    return v;
}

}  // namespace lumenor
