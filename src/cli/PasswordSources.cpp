#include "PasswordSources.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace lumenor::cli {
namespace {

struct PasswordOption {
    std::optional<std::string> GlobalOptions::*Field;
    const char* Name;
    const char* Variable;
};

constexpr PasswordOption PasswordOptions[] = {
    {&GlobalOptions::Password, "--password", PasswordVariable},
    {&GlobalOptions::GroupPassword, "--group-password", GroupPasswordVariable},
};

const char* NameOf(std::optional<std::string> GlobalOptions::*field) {
    for (const PasswordOption& p : PasswordOptions)
        if (p.Field == field) return p.Name;
    return "";
}

// The synopsis "all NEW1 NEW2 NEWADDR" names argument 0 "NEW1".
std::string ArgumentName(const CliCommand& command, std::size_t index) {
    std::istringstream words(command.Synopsis);
    std::string word;
    for (std::size_t i = 0; i <= index + 1; ++i) words >> word;
    return word;
}

}  // namespace

bool ResolvePasswordOptions(GlobalOptions& o, SecretInput& input, std::string& error) {
    for (const PasswordOption& p : PasswordOptions) {
        const char* value = std::getenv(p.Variable);
        if (!(o.*p.Field) && value && *value) o.*p.Field = value;
    }
    for (const auto field : o.FromInput) {
        // A later option with a value of its own overrode the "-".
        if (o.*field != "-") continue;
        std::string line;
        if (!input.Read(NameOf(field), false, line, error)) return false;
        o.*field = line;
    }
    return true;
}

bool ResolvePasswordArguments(std::vector<std::string>& args, const CliCommand& command, std::string_view family,
                              SecretInput& input, std::string& error) {
    const std::string prefix = family.empty() ? std::string() : std::string(family) + " ";
    // Only the first arguments can be passwords; set-dst takes up to 100.
    const std::size_t count = std::min<std::size_t>(args.size(), std::numeric_limits<unsigned>::digits);
    for (std::size_t i = 0; i < count; ++i) {
        if (!(command.NewPasswordArgs >> i & 1u) || args[i] != "-") continue;
        if (!input.Read(prefix + command.Name + " " + ArgumentName(command, i), true, args[i], error)) return false;
    }
    return true;
}

}  // namespace lumenor::cli
