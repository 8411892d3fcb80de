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

bool Session::RetryLoop(const std::function<bool()>& command) {
    SilentScope silent(Link);
    const int tries = Settings.MaxTries;
    if (tries <= 1) Link.SilentMode = false;  // a single try must not fail without a word
    for (int i = 1; i <= tries; ++i) {
        Ui.SetTryText("Попытка " + std::to_string(i));
        if (command()) return true;
        if (i == tries - 1) Link.SilentMode = false;
        if (Ui.Cancelled()) break;
        Delay(Ui, PauseBetweenTries);
    }
    return false;
}

OperationGuard::~OperationGuard() {
    s_.Ui.StopWaitDialog();
    s_.Link.Stop();
}

bool Session::CheckOnly(Cardinal& serial) {
    if (!Link.Start()) return false;
    OperationGuard guard(*this);
    Ui.StartWaitDialog("Проверить счетчик...");
    Cardinal address = 0;
    Challenge challenge{};
    if (!RetryLoop([&] { return Counter.CheckCounter(address, static_cast<Byte>(AccessLevel), challenge); }))
        return false;
    serial = address;
    return true;
}

}  // namespace lumenor
