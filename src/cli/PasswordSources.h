#pragma once
// Passwords off the command line: besides its arguments, which every user of the machine can see,
// lumenor-cli takes them from the environment and, for "-", from standard input.
#include <string>
#include <vector>

#include "CliCommands.h"
#include "Options.h"
#include "SecretInput.h"

namespace lumenor::cli {

inline constexpr char PasswordVariable[] = "LUMENOR_PASSWORD";
inline constexpr char GroupPasswordVariable[] = "LUMENOR_GROUP_PASSWORD";

// --password and --group-password: an option left out comes from its environment variable when
// that is set and not empty; an option given as "-" is read from input, in command-line order.
// False with error set when the input has no line for one.
bool ResolvePasswordOptions(GlobalOptions& o, SecretInput& input, std::string& error);

// The command's new-password arguments given as "-" are read from input in argument order. family
// ("group") comes before the command's name in prompts and messages.
bool ResolvePasswordArguments(std::vector<std::string>& args, const CliCommand& command, std::string_view family,
                              SecretInput& input, std::string& error);

}  // namespace lumenor::cli
