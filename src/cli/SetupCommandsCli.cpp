// The setup page's buttons.
#include "Arguments.h"
#include "CliCommands.h"
#include "pages/SetupPage.h"

namespace lumenor::cli {
namespace {

int SystemNumber(CommandContext& c) {
    TextField field(c.args[0]);
    return Outcome(c, WriteSystemNumber(c.session, field));
}

int Password(CommandContext& c, int level) {
    TextField password(c.args[0]), check(c.args[0]);
    return Outcome(c, WritePersonalPassword(c.session, level, password, check));
}
int Password1(CommandContext& c) { return Password(c, 1); }
int Password2(CommandContext& c) { return Password(c, 2); }

int Limits(CommandContext& c) {
    TextField power(c.args[0]), energy(c.args[1]), tariff(c.args[2]), duration(c.args[3]);
    return Outcome(c, WriteLimits(c.session, power, energy, tariff, duration));
}

int Speed(CommandContext& c) {
    const int index = SpeedIndex(c.args[0]);
    if (index < 0) return RefuseArgument(c, "set-speed takes 2400, 4800 or 9600");
    return Outcome(c, WriteMeterSpeed(c.session, index));
}

int Relay(CommandContext& c) {
    if (c.args[0] != "on" && c.args[0] != "off") return RefuseArgument(c, "relay takes on or off");
    return Outcome(c, SwitchLoad(c.session, c.args[0] == "on"));
}

int TariffMode(CommandContext& c) {
    const std::string& mode = c.args[0];
    if (mode != "1" && mode != "4" && mode != "8") return RefuseArgument(c, "tariff-mode takes 1, 4 or 8");
    return Outcome(c, WriteTariffMode(c.session, std::stoi(mode)));
}

int RelayMode(CommandContext& c) {
    static constexpr const char* Flags[RelayModeBoxes::Count] = {"power-off",  "power-limit",    "power-penalty",
                                                                 "energy-off", "energy-penalty", "overvoltage-off"};
    RelayModeBoxes boxes;
    for (const std::string& arg : c.args) {
        std::size_t start = 0;
        while (start <= arg.size()) {
            const auto end = std::min(arg.find(',', start), arg.size());
            const std::string flag = arg.substr(start, end - start);
            start = end + 1;
            if (flag.empty()) continue;
            const auto* it = std::find(std::begin(Flags), std::end(Flags), flag);
            if (it == std::end(Flags)) return RefuseArgument(c, "unknown relay-mode flag " + flag);
            boxes.Click(static_cast<int>(it - std::begin(Flags)));
        }
    }
    return Outcome(c, WriteRelayMode(c.session, boxes));
}

int Dst(CommandContext& c) {
    std::vector<SummerWinterRow> rows;
    for (const std::string& arg : c.args) {
        const auto row = ParseDateRow(arg);
        if (!row) return RefuseArgument(c, "set-dst entries are YEAR:SUMMER:WINTER, YEAR 2012...2030, "
                                           "SUMMER and WINTER DD.MM.HH or -: " + arg);
        rows.push_back(*row);
    }
    return Outcome(c, WriteSummerWinterDates(c.session, rows));
}

int Clock(CommandContext& c) {
    if (c.args.size() == 1) {
        if (c.args[0] != "now") return RefuseArgument(c, "set-clock takes DD.MM.YYYY hh:nn:ss or now");
        return Outcome(c, WriteCurrentClock(c.session));
    }
    const auto date = ParseDate(c.args[0]);
    const auto time = ParseTime(c.args[1]);
    if (!date || !time) return RefuseArgument(c, "set-clock takes DD.MM.YYYY hh:nn:ss or now");
    return Outcome(c, WriteClock(c.session, *date, *time));
}

constexpr CliCommand Table[] = {
    {"set-system-number", "set-system-number N", "\" Идентификационные данные\" \"Записать\".", 1, 1, SystemNumber},
    {"set-password1", "set-password1 TEXT",
     "The personal password of level 1 (both fields hold TEXT; - reads TEXT from standard input).", 1, 1, Password1,
     0b1},
    {"set-password2", "set-password2 TEXT",
     "The personal password of level 2 (both fields hold TEXT; - reads TEXT from standard input).", 1, 1, Password2,
     0b1},
    {"set-limits", "set-limits POWER ENERGY TARIFF DURATION", "\" Параметры счетчика\" \"Записать\".", 4, 4, Limits},
    {"set-speed", "set-speed 2400|4800|9600", "\" Скорость RS-485\" \"Записать\".", 1, 1, Speed},
    {"relay", "relay on|off", "\" Нагрузка\" \"Включить\" / \"Выключить\".", 1, 1, Relay},
    {"tariff-mode", "tariff-mode 1|4|8", "\"Однотарифный режим\", \"4 тарифа\", \"8 тарифов\".", 1, 1, TariffMode},
    {"relay-mode", "relay-mode [FLAG,...]",
     "\" Режим работы реле\" \"Записать\". Flags power-off, power-limit, power-penalty, energy-off,\n"
     "energy-penalty, overvoltage-off are clicked in the order given, so the page's exclusions apply.",
     0, 6, RelayMode},
    {"set-dst", "set-dst [YEAR:SUMMER:WINTER ...]",
     "Summer/winter dates \"Записать\": the entries replace the whole list, one row each. SUMMER and\n"
     "WINTER are DD.MM.HH (change made) or - (no change).",
     0, 100, Dst},
    {"set-clock", "set-clock DD.MM.YYYY hh:nn:ss | now", "\" Дата и время\" \"Записать\" / \"Записать текущее время\".", 1,
     2, Clock},
};

}  // namespace

std::span<const CliCommand> SetupCommands() { return Table; }

}  // namespace lumenor::cli
