#pragma once
// --serials: one reading command once per meter of a list, on one open port.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "Options.h"
#include "base/CsvWriter.h"

namespace lumenor::cli {

struct SerialsRun {
    std::vector<std::uint32_t> Serials;
    std::optional<CsvStyle> Csv;  // taken out of the command's arguments
};

// Checks --serials against the command and the other options and reads the list, before anything
// reaches for the port. False with error set when any of it is refused.
bool PrepareSerialsRun(GlobalOptions& options, const CliCommand& command, SerialsRun& run, std::string& error);

// Runs the command for every meter; the exit status of the whole run.
int RunOnSerials(CommandContext& c, const CliCommand& command, const SerialsRun& run);

}  // namespace lumenor::cli
