#include "CliCommands.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "BatchCli.h"
#include "Cli.h"
#include "PasswordSources.h"

namespace lumenor::cli {
namespace {

int Check(CommandContext& c) {
    Cardinal serial = 0;
    if (const OperationResult r = c.session.CheckOnly(serial); !r) return Outcome(c, r);
    c.out << "Серийный номер\t" << serial << "\n";
    return ExitOk;
}

int Factory(CommandContext& c) { return RunSubcommand(c, FactoryCommands(), "factory"); }
int Group(CommandContext& c) { return RunSubcommand(c, GroupCommands(), "group"); }

constexpr CliCommand CheckCommand = {
    "check", "check",
    "Opens the port and checks the meter (\"Проверить счетчик...\"), without opening access.\n"
    "Prints: Серийный номер TAB the meter's serial number.",
    0, 0, Check};
// The argument bounds count the subcommand's name too: "factory voltage V0 VM" has three
// arguments. A longer subcommand needs a larger maximum here as well as in its own table.
constexpr CliCommand FactoryCommand = {"factory", "factory SUBCOMMAND ...",
                                       "Production and calibration (the technological page).", 1, 3, Factory};
// The maximum of 4 is "all" with its three values.
constexpr CliCommand GroupCommand = {"group", "group SUBCOMMAND ...",
                                     "Group (broadcast) requests; --group and --group-password fill the page's "
                                     "\"Групповой адрес\" and \"Уровень 1\" fields.",
                                     1, 4, Group};

const std::vector<CliCommand>& Table() {
    static const std::vector<CliCommand> table = [] {
        std::vector<CliCommand> t{CheckCommand};
        for (auto part : {ReadingCommands(), ArchiveCommands(), ScheduleCommands(), ReportCommands(), SetupCommands()})
            t.insert(t.end(), part.begin(), part.end());
        t.push_back(FactoryCommand);
        t.push_back(GroupCommand);
        t.insert(t.end(), MonitorCommands().begin(), MonitorCommands().end());
        t.insert(t.end(), RoundCommands().begin(), RoundCommands().end());
        return t;
    }();
    return table;
}

const CliCommand* Find(std::span<const CliCommand> table, const std::string& name) {
    const auto it = std::find_if(table.begin(), table.end(), [&](const CliCommand& c) { return name == c.Name; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

int Outcome(CommandContext& c, const OperationResult& result) {
    if (result) return ExitOk;
    if (c.ended) *c.ended = result;
    return result.End == OperationEnd::Refused ? ExitRefused : ExitFailed;
}

int RefuseArgument(CommandContext& c, const std::string& why) {
    c.ui.ShowError(why);
    return ExitRefused;
}

int RunSubcommand(CommandContext& c, std::span<const CliCommand> table, const char* family) {
    const CliCommand* sub = c.args.empty() ? nullptr : Find(table, c.args[0]);
    if (!sub) {
        std::string names;
        for (const CliCommand& s : table) names += std::string(names.empty() ? "" : ", ") + s.Name;
        return RefuseArgument(c, std::string(family) + " needs one of: " + names);
    }
    std::vector<std::string> rest(c.args.begin() + 1, c.args.end());
    const int n = static_cast<int>(rest.size());
    if (n < sub->MinArgs || n > sub->MaxArgs)
        return RefuseArgument(c, std::string("usage: lumenor-cli [GLOBAL OPTIONS] ") + family + " " + sub->Synopsis);
    if (std::string error; !ResolvePasswordArguments(rest, *sub, family, c.input, error))
        return RefuseArgument(c, error);
    CommandContext inner{c.session, c.ui, c.out, rest, c.options, c.input, c.csv, c.ended};
    return sub->Run(inner);
}

std::span<const CliCommand> Commands() { return Table(); }

const CliCommand* FindCommand(const std::string& name) { return Find(Table(), name); }

}  // namespace lumenor::cli
