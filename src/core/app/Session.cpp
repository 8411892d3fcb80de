#include "app/Session.h"

namespace lumenor {
namespace {

constexpr std::uint32_t PauseBetweenTries = 200;

// Restores silent mode to off on every way out of the retry loop.
struct SilentScope {
    explicit SilentScope(MeterLink& link) : link_(link) { link_.SilentMode = true; }
    ~SilentScope() { link_.SilentMode = false; }
    MeterLink& link_;
};

}  // namespace

Session::Session(UserInterface& ui, ProgramFiles files)
    : Ui(ui),
      Files(std::move(files)),
      Link(Settings, ui, Files.LogName),
      Counter(Link),
      Records(std::make_unique<MeterRecords>()),
      Password(DefaultMeterPassword()) {
    InitCounterData(*Records);
}

bool Session::RetryLoop(const std::function<bool()>& command) { return RetryLoop(command, false); }

bool Session::RetryLoop(const std::function<bool()>& command, bool silentThroughout) {
    SilentScope silent(Link);
    const int tries = Settings.MaxTries;
    if (tries <= 1 && !silentThroughout) Link.SilentMode = false;  // a single try must not fail without a word
    for (int i = 1; i <= tries; ++i) {
        Ui.SetTryText("Попытка " + std::to_string(i));
        if (command()) return true;
        if (i == tries - 1 && !silentThroughout) Link.SilentMode = false;
        if (Ui.Cancelled() || Link.PortLost()) break;
        Delay(Ui, PauseBetweenTries);
    }
    return false;
}

bool Session::CheckOnly(Cardinal& serial) {
    return RunOperation(
        [&](OperationContext& c) {
            serial = c.Serial;
            return StepsEnd::Done;
        },
        {}, false);
}

}  // namespace lumenor
