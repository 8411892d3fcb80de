// schedule-read and schedule-write: "Тарифное расписание" with a template file standing in for the page.
#include "Cli.h"
#include "CliCommands.h"
#include "tariff/ScheduleTransfer.h"
#include "tariff/TemplateFile.h"

namespace lumenor::cli {
namespace {

int ScheduleRead(CommandContext& c) {
    if (!ReadBtn5Click(c.session)) return Outcome(c, false);
    const MeterRecords& r = *c.session.Records;
    return SaveTemplate(c.ui, c.args[0], r.TariffList, r.SetupData, nullptr) ? ExitOk : ExitFailed;
}

// A file the page would refuse to load is refused before anything is sent.
int ScheduleWrite(CommandContext& c) {
    MeterRecords& r = *c.session.Records;
    bool loadPrimary = false;
    LoadedPrimaryFields fields;
    if (!LoadTemplate(c.ui, c.args[0], loadPrimary, r.TariffList, r.SetupData, fields)) return ExitRefused;
    return Outcome(c, WriteBtn5Click(c.session));
}

constexpr CliCommand Table[] = {
    {"schedule-read", "schedule-read FILE",
     "\"Тарифное расписание\" \"Считать данные\": the meter's schedule saved to FILE as a template file\n"
     "without primary block.",
     1, 1, ScheduleRead},
    {"schedule-write", "schedule-write FILE",
     "\"Тарифное расписание\" \"Записать данные\": the schedule of template FILE (its primary block not\n"
     "applied) written to the meter; the tariff-count question is answered by --yes.",
     1, 1, ScheduleWrite},
};

}  // namespace

std::span<const CliCommand> ScheduleCommands() { return Table; }

}  // namespace lumenor::cli
