#include "CliCommands.h"

#include <algorithm>
#include <ostream>

#include "Cli.h"

namespace lumenor::cli {
namespace {

int Check(CommandContext& c) {
    Cardinal serial = 0;
    if (!c.session.CheckOnly(serial)) return ExitFailed;
    c.out << "Серийный номер\t" << serial << "\n";
    return ExitOk;
}

constexpr CliCommand Table[] = {
    {"check", "check",
     "Opens the port and checks the meter (\"Проверить счетчик...\"), without opening access.\n"
     "Prints: Серийный номер TAB the meter's serial number.",
     0, 0, Check},
};

}  // namespace

std::span<const CliCommand> Commands() { return Table; }

const CliCommand* FindCommand(const std::string& name) {
    const auto* it = std::find_if(std::begin(Table), std::end(Table), [&](const CliCommand& c) { return name == c.Name; });
    return it == std::end(Table) ? nullptr : it;
}

}  // namespace lumenor::cli
