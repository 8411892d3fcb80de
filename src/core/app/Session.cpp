// The session, the retry loop around every meter command, the fixed sequence every meter
// operation runs, and the group page's shorter one.
#include "app/Session.h"

#include "base/FieldValidation.h"
#include "base/PrintableText.h"
#include "link/ChannelDefaults.h"
#include "link/CommandTable.h"
#include "link/DeviceErrors.h"
#include "link/Exchange.h"
#include "link/PortNames.h"
#include "meter/Crc32.h"

namespace lumenor {
namespace {

constexpr std::uint32_t PauseBetweenTries = 200;
constexpr std::uint32_t GroupPause = 100;

// Runs its action on every way out of a scope, exceptions included.
template <typename F>
class Finally {
public:
    explicit Finally(F f) : f_(std::move(f)) {}
    // A destructor is noexcept by default, so an action that throws here ends the program.
    ~Finally() { f_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F f_;
};

// The wait dialog's step while a line that takes time to open is opened; empty for a line that
// opens at once (a serial port), which shows no dialog of its own.
std::string_view OpeningStep(const LineSettings& settings) {
    const std::optional<LineAddress> address = ParseLineAddress(ChosenPortName(settings));
    if (!address) return {};
    if (Dialled(*address, settings.Channel)) return "Набор номера...";
    switch (address->Kind) {
        case LineKind::Serial: break;
        case LineKind::Tcp:
        case LineKind::Rfc2217: return "Соединение со шлюзом...";
        case LineKind::Listen: return "Ожидание вызова модема...";
    }
    return {};
}

}  // namespace

bool ReportStart(UserInterface& ui, const StartResult& start) {
    switch (start.Outcome) {
        case StartOutcome::Open: return true;
        case StartOutcome::NoPort: break;
        case StartOutcome::LogRefused: ui.ShowError(start.Reason); break;
        case StartOutcome::LineNotOpened:
            ui.Beep();
            // The device may come from the settings file: its bytes are shown, never obeyed by a terminal.
            ui.ShowErrorWithNote("Ошибка инициализации порта " + PrintableText(start.Port), PrintableText(start.Reason));
            break;
    }
    return false;
}

Session::Session(UserInterface& ui, ProgramFiles files)
    : Ui(ui),
      Files(std::move(files)),
      Link(Settings, ui, Files.LogName),
      Commands(Link),
      Records(std::make_unique<MeterRecords>()),
      Password(DefaultMeterPassword()) {
    InitCounterData(*Records);
    Link.SetWait(wait_);
}

ExchangeResult Session::RetryLoop(const StepCommand& command, bool silentThroughout) {
    const int tries = Settings.MaxTries;
    ExchangeResult result;
    for (int i = 1; i <= tries; ++i) {
        Ui.SetTryText("Попытка " + std::to_string(i));
        result = command();
        if (result) break;
        ReportFailure(result, !silentThroughout && i == tries);
        if (!result.Retryable() || Ui.Cancelled()) break;
        Delay(Ui, PauseBetweenTries);
    }
    return result;
}

void Session::ReportFailure(const ExchangeResult& result, bool loud) {
    if (result.Outcome == ExchangeOutcome::NoPort) return;  // nothing was sent; the loss was told then
    if (result.Outcome == ExchangeOutcome::DeviceError) ShowErrorMessage(Ui, result.DeviceErrors);
    // A vanished port is not retried, so its failure is told at once, even on a silent try.
    const bool lost = Link.PortLost();
    if (lost) Ui.Note(Link.LostPortNote());
    if (loud || lost) Ui.ShowError("Ошибка команды \"" + std::string(CommandTitle(result.Code)) + "\"");
}

OperationResult Session::CheckOnly(Cardinal& serial) {
    return RunOperation(
        [&](OperationContext& c) {
            serial = c.Serial;
            return StepsEnd::Done;
        },
        {}, false);
}

bool OperationContext::Step(std::string_view text, const StepCommand& command) {
    S.Ui.StartWaitDialog(text);
    return Took(S.RetryLoop(command, false));
}

bool OperationContext::SilentStep(std::string_view text, const StepCommand& command) {
    S.Ui.StartWaitDialog(text);
    return Took(S.RetryLoop(command, true));
}

bool OperationContext::Took(ExchangeResult result) {
    if (result) return true;
    Failure = std::move(result);
    return false;
}

void OperationContext::SerialNumberChanged(Cardinal serial) {
    Serial = serial;
    if (Target.Kind == KindSerial) Target.Address = serial;
    // A zero AnswerSerial is left at zero; only one already set follows the meter to its new
    // number.
    if (Target.Kind == KindSystem && Target.AnswerSerial != 0) Target.AnswerSerial = serial;
    if (S.Target) return;  // a meter of a list: the settings' addresses are not this meter's
    if (S.Settings.MainMode == AddressingMode::SerialNumber) S.Settings.MainSerialNumber = serial;
}

void OperationContext::SystemNumberChanged(Cardinal system) {
    if (Target.Kind == KindSystem) Target.Address = system;
    if (S.Target) return;
    if (S.Settings.MainMode == AddressingMode::SystemNumber) S.Settings.MainSystemNumber = system;
}

OperationResult Session::OpenForOperation() {
    onMeterFailed_ = false;
    Link.ForgetLateAnswers();
    if (portHeld_) return Link.IsOpen() && !Link.PortLost() ? OperationResult::Ok() : OperationResult::Ended(OperationEnd::PortLost);
    // The address field is the last field read: the window is disabled after it as after a port
    // that did not open.
    OperationResult opened = ReadAddressField();
    if (opened && !StartLink()) opened = OperationResult::Ended(OperationEnd::NoPort);
    Settings.Starting = static_cast<bool>(opened);
    Ui.DisableOnStart();
    return opened;
}

OperationResult Session::ReadAddressField() {
    if (Target) return {};  // a meter named by whoever set it is not the fields' meter
    const auto read = [this](EditField* field, const char* caption, Cardinal& value) {
        if (!field || GetEditValueDWORD_Ex(Ui, *field, caption, true, 0, HighestAddress, value, false))
            return OperationResult::Ok();
        return OperationResult::RefusedField(caption);
    };
    if (Settings.MainMode == AddressingMode::SerialNumber)
        return read(address_.SerialField, "Серийный номер", Settings.MainSerialNumber);
    if (Settings.MainMode == AddressingMode::SystemNumber)
        return read(address_.SystemField, "Системный номер", Settings.MainSystemNumber);
    return {};
}

void Session::CloseAfterOperation() {
    if (!portHeld_) {
        Link.Stop();  // an answer to the last try that came after its limit is logged and counted now
        Settings.Starting = false;
        Ui.EnableOnStop();
    }
    if (onMeterFailed_) NoteLateAnswers();
    onMeterFailed_ = false;
    if (PendingNotice.empty()) return;
    Ui.Note(PendingNotice);
    PendingNotice.clear();
}

bool Session::StartLink() {
    const std::string_view step = OpeningStep(Settings);
    if (step.empty()) return ReportStart(Ui, Link.Start());
    // Dialling takes seconds: the wait dialog shows it, and its button (or Ctrl+C) ends it. The
    // window is disabled meanwhile, as for the operation that follows.
    Ui.DisableOnStart();
    Ui.StartWaitDialog(step);
    const StartResult start = Link.Start();
    Ui.StopWaitDialog();
    return ReportStart(Ui, start);
}

bool Session::HoldPort() {
    const bool open = StartLink();
    Settings.Starting = open;
    Ui.DisableOnStart();
    portHeld_ = open;
    return open;
}

void Session::ReleasePort() {
    // Cleared first, because CloseAfterOperation leaves the port and the window alone while this
    // is set.
    portHeld_ = false;
    CloseAfterOperation();
}

void Session::NoteLateAnswers() {
    const MeterLink::LateAnswers& late = Link.Late();
    if (late.Count == 0) return;
    const CommandInfo* info = FindCommand(late.Code);
    const bool erase = info && info->Wait == AnswerWait::Erase;
    const std::string& option = erase ? Limits.Erase : Limits.Answer;
    std::string text = "счетчик отвечает позже предела ожидания ответа " + std::to_string(late.LimitMs) +
                       " мс (поздних ответов: " + std::to_string(late.Count) + "); предел задает ";
    if (!option.empty()) text += option + " или ";
    text += std::string("ключ ") + (erase ? "EraseTimeout" : "Timeout") + " в разделе [" + SettingsSection +
            "] файла настроек " + Files.IniName;
    if (Limits.FileWrittenOnExit) text += " (программа перезаписывает файл при выходе: правьте его, когда она закрыта)";
    Ui.Note(text);
}

OperationResult Session::RunOnMeter(const PageSteps& steps, const std::function<void()>& refresh, bool openAccess) {
    OperationResult result = StepsOnMeter(steps, refresh, openAccess);
    if (!result) onMeterFailed_ = true;
    return result;
}

OperationResult Session::FailureEnd(const OperationContext& c) const {
    OperationResult result{OperationEnd::Failed, c.Target, {}};
    if (Ui.Cancelled()) result.End = OperationEnd::Cancelled;
    else if (Link.PortLost() || !Link.IsOpen()) result.End = OperationEnd::PortLost;
    else if (c.Failure) result.End = EndOf(c.Failure->Outcome);
    return result;
}

OperationResult Session::StepsOnMeter(const PageSteps& steps, const std::function<void()>& refresh, bool openAccess) {
    Finally closeWait([this] { Ui.StopWaitDialog(); });
    const AddressingMode mode = Target ? ModeOf(*Target) : Settings.MainMode;
    OperationContext c{*this, Target ? *Target : FirstTarget(mode, Settings.MainSerialNumber, Settings.MainSystemNumber),
                       0, {}};
    Challenge challenge{};
    const Byte level = static_cast<Byte>(AccessLevel);
    const auto check = [&] { return Commands.CheckCounter(c.Target, level, challenge, c.Serial); };
    if (!c.Step("Проверить счетчик...", check)) return FailureEnd(c);
    c.Target = CheckedTarget(c.Target, mode, c.Serial);
    if (openAccess) {
        const Cardinal code = GetAccessCode(challenge, Password);
        Byte granted = 0;
        if (!c.Step("Открыть доступ к счетчику...",
                    [&] { return Commands.OpenCounter(c.Target, level, code, granted); }))
            return FailureEnd(c);
        if (granted == 0) {
            Ui.ShowError(NoAccessMessage);
            return {OperationEnd::AccessRefused, c.Target, {}};
        }
    }
    const StepsEnd end = steps(c);
    if (end == StepsEnd::Failed) return FailureEnd(c);
    if (end == StepsEnd::Close) {
        if (!c.Step("Закрыть счетчик...", [&] { return Commands.CloseCounter(c.Target); })) return FailureEnd(c);
        if (refresh) refresh();
    }
    return {OperationEnd::Done, c.Target, {}};
}

OperationResult Session::RunOperation(const PageSteps& steps, const std::function<void()>& refresh, bool openAccess) {
    Finally close([this] { CloseAfterOperation(); });
    if (OperationResult opened = OpenForOperation(); !opened) return opened;
    return RunOnMeter(steps, refresh, openAccess);
}

void Session::NoteLostPort(const ExchangeResult& sent) {
    if (sent.Outcome == ExchangeOutcome::PortLost) Ui.Note(PrintableText(sent.LostReason));
}

OperationResult Session::RunGroupOperation(std::string_view text, const std::function<ExchangeResult()>& command,
                                           const std::function<void()>& refresh) {
    Finally close([this] { CloseAfterOperation(); });
    if (OperationResult opened = OpenForOperation(); !opened) return opened;
    Finally closeWait([this] { Ui.StopWaitDialog(); });
    Ui.StartWaitDialog(text);
    const ExchangeResult sent = command();
    NoteLostPort(sent);
    Delay(Ui, GroupPause);
    if (refresh) refresh();
    if (sent.Outcome == ExchangeOutcome::PortLost) return OperationResult::Ended(OperationEnd::PortLost);
    return {};
}

}  // namespace lumenor
