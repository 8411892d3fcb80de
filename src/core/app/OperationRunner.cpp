// The fixed sequence every meter operation runs, and the group page's shorter one.
#include "app/Session.h"
#include "meter/Crc32.h"
#include "base/FieldValidation.h"

namespace lumenor {
namespace {

constexpr std::uint32_t GroupPause = 100;
constexpr std::uint32_t MaxAddress = 4294967294u;

// Runs its action on every way out of a scope, exceptions included.
template <typename F>
class Finally {
public:
    explicit Finally(F f) : f_(std::move(f)) {}
    ~Finally() { f_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F f_;
};

}  // namespace

bool OperationContext::Step(std::string_view text, const std::function<bool()>& command) {
    S.Ui.StartWaitDialog(text);
    return S.RetryLoop(command, false);
}

bool OperationContext::SilentStep(std::string_view text, const std::function<bool()>& command) {
    S.Ui.StartWaitDialog(text);
    return S.RetryLoop(command, true);
}

void OperationContext::SerialNumberChanged(Cardinal serial) {
    Serial = serial;
    if (S.Settings.MainMode == 1) S.Settings.MainSerialNumber = serial;
}

void OperationContext::SystemNumberChanged(Cardinal system) {
    if (S.Settings.MainMode == 2) S.Settings.MainSystemNumber = system;
}

bool Session::OpenForOperation() {
    OperationStarted = true;
    // An invalid address field counts as a port that did not open: its message has been shown.
    bool addressOk = true;
    if (Settings.MainMode == 1 && SerialField)
        addressOk = GetEditValueDWORD_Ex(Ui, *SerialField, "Серийный номер", true, 0, MaxAddress,
                                         Settings.MainSerialNumber, false);
    else if (Settings.MainMode == 2 && SystemField)
        addressOk = GetEditValueDWORD_Ex(Ui, *SystemField, "Системный номер", true, 0, MaxAddress,
                                         Settings.MainSystemNumber, false);
    const bool open = addressOk && Link.Start();
    Ui.DisableOnStart();
    return open;
}

void Session::CloseAfterOperation() {
    Link.Stop();
    Ui.EnableOnStop();
    if (PendingNotice.empty()) return;
    Ui.Note(PendingNotice);
    PendingNotice.clear();
}

bool Session::RunOnMeter(const PageSteps& steps, const std::function<void()>& refresh, bool openAccess) {
    Finally closeWait([this] { Ui.StopWaitDialog(); });
    OperationContext c{*this};
    Challenge challenge{};
    const Byte level = static_cast<Byte>(AccessLevel);
    if (!c.Step("Проверить счетчик...", [&] { return Counter.CheckCounter(c.Serial, level, challenge); }))
        return false;
    if (openAccess) {
        const Cardinal code = GetAccessCode(challenge, Password);
        Byte granted = 0;
        if (!c.Step("Открыть доступ к счетчику...", [&] { return Counter.OpenCounter(c.Serial, level, code, granted); }))
            return false;
        if (granted == 0) {
            Ui.ShowError(NoAccessMessage);
            return false;
        }
    }
    const StepsEnd end = steps(c);
    if (end == StepsEnd::Failed) return false;
    if (end == StepsEnd::Close) {
        if (!c.Step("Закрыть счетчик...", [&] { return Counter.CloseCounter(c.Serial); })) return false;
        if (refresh) refresh();
    }
    return true;
}

bool Session::RunOperation(const PageSteps& steps, const std::function<void()>& refresh, bool openAccess) {
    Finally close([this] { CloseAfterOperation(); });
    if (!OpenForOperation()) return false;
    return RunOnMeter(steps, refresh, openAccess);
}

bool Session::RunGroupOperation(std::string_view text, const std::function<void()>& command,
                                const std::function<void()>& refresh) {
    Finally close([this] { CloseAfterOperation(); });
    if (!OpenForOperation()) return false;
    Finally closeWait([this] { Ui.StopWaitDialog(); });
    Ui.StartWaitDialog(text);
    command();
    Delay(Ui, GroupPause);
    if (refresh) refresh();
    return true;
}

}  // namespace lumenor
