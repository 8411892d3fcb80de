#pragma once
// The table of lumenor-cli commands: name, synopsis, description and the code that runs it.
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "app/Session.h"
#include "ConsoleUi.h"

namespace lumenor::cli {

struct CommandContext {
    Session& session;
    ConsoleUi& ui;
    std::ostream& out;
    const std::vector<std::string>& args;
};

struct CliCommand {
    const char* Name;
    const char* Synopsis;
    const char* Help;
    int MinArgs;
    int MaxArgs;
    int (*Run)(CommandContext&);
};

std::span<const CliCommand> Commands();
const CliCommand* FindCommand(const std::string& name);

}  // namespace lumenor::cli
