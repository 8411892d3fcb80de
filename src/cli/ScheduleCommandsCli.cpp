// schedule-read and schedule-write: "Тарифное расписание" with a template file standing in for the page.
#include "Cli.h"
#include "CliCommands.h"
#include "tariff/ScheduleLines.h"
#include "tariff/ScheduleTransfer.h"
#include "tariff/TemplateFile.h"

namespace lumenor::cli {
namespace {

constexpr char TextOption[] = "--text";

// FILE and, in either place, --text: the schedule also printed, one line per holiday and day type.
int ScheduleRead(CommandContext& c) {
    std::vector<std::string> files;
    bool text = false;
    for (const std::string& a : c.args) {
        if (a == TextOption)
            text = true;
        else
            files.push_back(a);
    }
    if (files.size() != 1) return RefuseArgument(c, "schedule-read takes one FILE and, if wanted, --text");
    if (const OperationResult r = ReadBtn5Click(c.session); !r) return Outcome(c, r);
    const MeterRecords& r = *c.session.Records;
    if (!SaveTemplate(c.ui, files[0], r.TariffList, r.SetupData, nullptr)) return ExitFailed;
    if (text)
        for (const std::string& line : ScheduleLines(r.TariffList)) c.out << line << '\n';
    return ExitOk;
}

// A file the page would refuse to load is refused before anything is sent.
int ScheduleWrite(CommandContext& c) {
    MeterRecords& r = *c.session.Records;
    bool loadPrimary = false;
    LoadedPrimaryFields fields;
    if (!LoadTemplate(c.ui, c.args[0], loadPrimary, r.TariffList, r.SetupData, fields)) return ExitRefused;
    if (!ScheduleFitsMeter(r.TariffList, c.ui)) return ExitRefused;
    return Outcome(c, WriteBtn5Click(c.session));
}

constexpr CliCommand Table[] = {
    {"schedule-read", "schedule-read FILE [--text]",
     "\"Тарифное расписание\" \"Считать данные\": the meter's schedule saved to FILE as a template file\n"
     "without primary block; --text also prints it, one line per holiday and per day type of each month.",
     1, 2, ScheduleRead},
    {"schedule-write", "schedule-write FILE",
     "\"Тарифное расписание\" \"Записать данные\": the schedule of template FILE (its primary block not\n"
     "applied) written to the meter; the tariff-count question is answered by --yes.",
     1, 1, ScheduleWrite},
};

}  // namespace

std::span<const CliCommand> ScheduleCommands() { return Table; }

}  // namespace lumenor::cli
