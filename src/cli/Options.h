#pragma once
// lumenor-cli's global options, before the command.
#include <optional>
#include <string>
#include <vector>

namespace lumenor::cli {

struct GlobalOptions {
    std::optional<std::string> Port;
    std::optional<std::string> Speed;
    std::optional<std::string> Serial;
    std::optional<std::string> System;
    std::optional<std::string> Password;
    std::optional<std::string> Level;
    std::optional<std::string> Tries, Timeout, EraseTimeout;
    std::optional<std::string> Log;
    std::optional<std::string> Group, GroupPassword;
    std::optional<std::string> Serials;
    std::optional<std::string> Dial, ModemInit;
    // How a network channel is reached (CLI.md "Channels").
    std::optional<std::string> Latency, ConnectTimeout, WaitCall;
    // The password options given as "-" (one line of standard input each), in command-line order.
    std::vector<std::optional<std::string> GlobalOptions::*> FromInput;
    // Valued options given more than once (the last one given is kept), in command-line order.
    std::vector<std::string> Repeated;
    bool Yes = false;
    bool Help = false;
    bool Version = false;
    std::string Command;
    std::vector<std::string> Arguments;  // after the command, its own options included
};

// Splits the command line; false with error set for an unknown or incomplete option.
bool ParseGlobalOptions(const std::vector<std::string>& args, GlobalOptions& options, std::string& error);

}  // namespace lumenor::cli
