// factory: the technological page's calibration and production buttons.
#include "Arguments.h"
#include "CliCommands.h"
#include "pages/TechnoPage.h"

namespace lumenor::cli {
namespace {

int Gain(CommandContext& c) {
    TextField e(c.args[0]);
    return Outcome(c, CalibrateGain(c.session, e));
}
int Phase(CommandContext& c) {
    TextField e(c.args[0]);
    return Outcome(c, CalibratePhase(c.session, e));
}
int Current(CommandContext& c) {
    TextField e(c.args[0]);
    return Outcome(c, CalibrateLowCurrent(c.session, e));
}
int Voltage(CommandContext& c) {
    TextField v0(c.args[0]), vm(c.args[1]);
    return Outcome(c, CalibrateVoltage(c.session, v0, vm));
}
int Clock(CommandContext& c) {
    TextField period(c.args[0]);
    return Outcome(c, CalibrateClock(c.session, period));
}
int ClockMode(CommandContext& c) {
    if (c.args[0] == "on") return Outcome(c, ClockCalibrationOn(c.session));
    if (c.args[0] == "off") return Outcome(c, ClockCalibrationOff(c.session));
    return RefuseArgument(c, "clock-mode takes on or off");
}
int Erase(CommandContext& c) { return Outcome(c, EraseMemory(c.session)); }
int Constant(CommandContext& c) {
    if (c.args[0] != "25600" && c.args[0] != "6400") return RefuseArgument(c, "constant takes 25600 or 6400");
    return Outcome(c, SetMeterConstant(c.session, c.args[0] == "25600"));
}
int Production(CommandContext& c) {
    const auto date = ParseDate(c.args[1]);
    if (!date) return RefuseArgument(c, "production takes SERIAL DD.MM.YYYY");
    TextField serial(c.args[0]);
    Cardinal written = 0;
    const OperationResult ok = WriteProduction(c.session, serial, *date, [&](Cardinal n) { written = n; });
    if (ok) c.out << "Серийный номер\t" << written << "\n";
    return Outcome(c, ok);
}

// The two numbers in each row are the least and most arguments after the subcommand's name. They
// protect the indexing in the functions above, so change them together with the code that reads
// c.args.
constexpr CliCommand Table[] = {
    {"gain", "gain ERROR", "\" Основная погрешность счетчика\" \"Записать\" (error in percent).", 1, 1, Gain},
    {"phase", "phase ERROR", "\" Погрешность при cos = 0.5\" \"Записать\".", 1, 1, Phase},
    {"current", "current ERROR", "\" Погрешность при токе нагрузки 0.25 А\" \"Записать\".", 1, 1, Current},
    {"voltage", "voltage V0 VM", "\" Погрешность напряжения\" \"Записать\".", 2, 2, Voltage},
    {"clock", "clock PERIOD", "\" Калибровка часов\" \"Записать\" (measured clock period in seconds).", 1, 1, Clock},
    {"clock-mode", "clock-mode on|off", "\" Режим калибровки часов\" \"Включить\" / \"Выключить\".", 1, 1, ClockMode},
    {"erase", "erase", "\"Стирание памяти\" (the warning is accepted only with --yes).", 0, 0, Erase},
    {"constant", "constant 25600|6400", "\" Постоянные счетчика\".", 1, 1, Constant},
    {"production", "production SERIAL DD.MM.YYYY",
     "\" Производство\" \"Записать\" (the confirmation only with --yes). Prints the serial number written.", 2, 2,
     Production},
};

}  // namespace

// The span points into a constexpr array at namespace scope, so it remains valid for the whole
// run.
std::span<const CliCommand> FactoryCommands() { return Table; }

}  // namespace lumenor::cli
