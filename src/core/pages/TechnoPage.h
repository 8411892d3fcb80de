#pragma once
// "Технологические операции": calibration, clock calibration mode, memory erase, the meter
// constant, and the one-time serial number and production date.
#include <functional>
#include <string>

#include "app/Session.h"
#include "base/FieldValidation.h"
#include "pages/PageView.h"

namespace lumenor {

// " Основная погрешность счетчика": c_GAINCORR1 from the error in percent.
OperationResult CalibrateGain(Session& s, EditField& error);
// " Погрешность при cos = 0.5": c_PHASECORR1.
OperationResult CalibratePhase(Session& s, EditField& error);
// " Погрешность при токе нагрузки 0.25 А": c_POFFSET1 and c_CORRCOMP together.
OperationResult CalibrateLowCurrent(Session& s, EditField& error);
// " Погрешность напряжения": kv1_10_2power32 from V0 and Vm.
OperationResult CalibrateVoltage(Session& s, EditField& v0, EditField& vm);
// " Калибровка часов": const_clock from the measured clock period.
OperationResult CalibrateClock(Session& s, EditField& period);

// " Режим калибровки часов" "Включить": the meter stays open in calibration mode.
OperationResult ClockCalibrationOn(Session& s);
// "Выключить": five bytes 0x55 on the line, no meter check and no answer.
OperationResult ClockCalibrationOff(Session& s);
// "Стирание памяти", after the warning.
OperationResult EraseMemory(Session& s);
// " Постоянные счетчика" "25600" (high constant on) / "6400" (off).
OperationResult SetMeterConstant(Session& s, bool high);

// " Производство" "Записать". written runs with the new serial number once the meter has it,
// before access is closed at that number.
OperationResult WriteProduction(Session& s, EditField& serial, TDateTime productionDate,
                                const std::function<void(Cardinal)>& written = {});
// Texts the page puts in its fields after a production write: the next serial number (none after
// the last possible one) and the setup page's system number (the last four digits).
std::string NextSerialText(Cardinal written);
std::string SystemNumberFromSerial(Cardinal written);

// The six number fields' start texts from TechnoData (all empty when it is not valid).
PageView Page1View(const TTechnoData& techno);

}  // namespace lumenor
