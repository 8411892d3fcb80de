#pragma once
// --serials: one reading command once per meter of a list, on one open port.
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "Options.h"
#include "base/CsvWriter.h"
#include "batch/BatchRunner.h"
#include "batch/SerialList.h"

namespace lumenor::cli {

struct SerialsRun {
    MeterList Meters;
    std::optional<CsvStyle> Csv;  // taken out of the command's arguments
};

// Checks --serials against the command and the other options and reads the list, before anything
// reaches for the port; "@-" reads it from in. False with error set when any of it is refused.
bool PrepareSerialsRun(GlobalOptions& options, const CliCommand& command, std::istream& in, SerialsRun& run,
                       std::string& error);

// Runs the command for every meter; the exit status of the whole run.
int RunOnSerials(CommandContext& c, const CliCommand& command, const SerialsRun& run);

// The run's summary on standard error and its exit status; why holds the reason of each meter
// that ended unread.
int SummarizeRun(CommandContext& c, const BatchOutcome& outcome, const std::map<std::uint32_t, std::string>& why);

// round: the window's "Опрос счетчиков..." table over the list (RoundCli.cpp).
std::span<const CliCommand> RoundCommands();
int RunRound(CommandContext& c, const SerialsRun& run);

}  // namespace lumenor::cli
