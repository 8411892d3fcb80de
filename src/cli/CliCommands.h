#pragma once
// The table of lumenor-cli commands: name, synopsis, description and the code that runs it.
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "ConsoleUi.h"
#include "Options.h"
#include "SecretInput.h"
#include "app/Session.h"
#include "base/CsvWriter.h"

namespace lumenor::cli {

struct CommandContext {
    Session& session;
    ConsoleUi& ui;
    std::ostream& out;
    const std::vector<std::string>& args;
    const GlobalOptions& options;
    SecretInput& input;
    // Rows of many meters go to one table: set, the commands that print rows write them here.
    CsvWriter* csv = nullptr;
    // Set, the command puts here how its operation ended when it did not end normally (a round
    // of meters says why each was not read).
    OperationResult* ended = nullptr;
};

// Exit status of an operation: 0 for its normal ending; 2 when it was refused before anything was
// sent (a field's validation); 1 for every other ending, a question answered No included.
int Outcome(CommandContext& c, const OperationResult& result);
// An argument the command cannot take: message, status 2.
int RefuseArgument(CommandContext& c, const std::string& why);

struct CliCommand {
    const char* Name;
    const char* Synopsis;
    const char* Help;
    int MinArgs;
    int MaxArgs;
    int (*Run)(CommandContext&);
    // Bit i: argument i is a new password, which "-" reads from standard input.
    unsigned NewPasswordArgs = 0;
};

// A command's subcommands (factory, group) are a table of the same shape.
int RunSubcommand(CommandContext& c, std::span<const CliCommand> table, const char* family);

std::span<const CliCommand> Commands();
std::span<const CliCommand> ReadingCommands();
std::span<const CliCommand> ArchiveCommands();
std::span<const CliCommand> ScheduleCommands();
std::span<const CliCommand> ReportCommands();
std::span<const CliCommand> SetupCommands();
std::span<const CliCommand> FactoryCommands();
std::span<const CliCommand> GroupCommands();
std::span<const CliCommand> MonitorCommands();
const CliCommand* FindCommand(const std::string& name);

}  // namespace lumenor::cli
