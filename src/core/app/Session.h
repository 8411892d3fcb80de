#pragma once
// The state one front end owns for the whole run: settings, the port and link, the command set,
// the records, the requested access level and the password. Operations run on it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/OperationResult.h"
#include "app/PersonWait.h"
#include "app/Settings.h"
#include "base/Paths.h"
#include "base/UserInterface.h"
#include "link/MeterLink.h"
#include "meter/Meter.h"
#include "meter/Password.h"
#include "meter/Records.h"

namespace lumenor {

class Session;
class EditField;

// How a page's own steps ended: go on with "Закрыть счетчик..." and the redraw, end the operation
// successfully without the closing command, or fail.
enum class StepsEnd { Close, Done, Failed };

// One try of a step: a meter command, and how its exchange ended.
using StepCommand = std::function<ExchangeResult()>;

// What a page's steps get while the meter is open.
struct OperationContext {
    Session& S;
    MeterTarget Target;   // where every request of the operation goes, resolved as it starts
    Cardinal Serial = 0;  // the meter's serial number, as the check reported it
    // How the command that failed for good ended: what the operation's end is made of.
    std::optional<ExchangeResult> Failure;

    // A meter answers to a new serial or system number as soon as the write of it succeeded: the
    // rest of the operation, the closing command included, addresses it by the new number when
    // its requests go by that kind of number.
    void SerialNumberChanged(Cardinal serial);
    void SystemNumberChanged(Cardinal system);

    // One step: the wait dialog shows text, the command runs in the retry loop.
    bool Step(std::string_view text, const StepCommand& command);
    // A step whose every try is silent (no box, not even on the last try).
    bool SilentStep(std::string_view text, const StepCommand& command);
    // Whether a step's command succeeded; its failure is kept as the operation's.
    bool Took(ExchangeResult result);
};

using PageSteps = std::function<StepsEnd(OperationContext&)>;

// Where a front end's person chose the meter: the address fields of the modes "Режим 2" and
// "Режим 3", read (and validated) as an operation starts, after the page's own fields. Without
// them the settings' addresses are used as they are.
struct AddressChoice {
    EditField* SerialField = nullptr;
    EditField* SystemField = nullptr;
};

class Session {
public:
    Session(UserInterface& ui, ProgramFiles files);

    // Runs one meter command up to MaxTries times with "Попытка N" shown. Only an answer that did
    // not come is tried again: a device error, a port that went away or the wait dialog's button
    // ends the loop. The meter's error bits are always shown; the command's error box follows on
    // the last try (unless silentThroughout), and at once for a lost port. Gives the last try's
    // result.
    ExchangeResult RetryLoop(const StepCommand& command, bool silentThroughout = false);

    // Opens the port, runs "Проверить счетчик..." and closes the port again, whatever happens.
    // serial receives the meter's serial number.
    OperationResult CheckOnly(Cardinal& serial);

    // The operation of every button that talks to one meter, after the page has validated its
    // fields: address field, port, check, access, the page's steps, closing, redraw; the wait
    // dialog and the port are closed and the window enabled on every way out. Says how the
    // operation ended, with the meter it addressed.
    // Without access, the page's steps follow the check directly and no closing command is sent.
    OperationResult RunOperation(const PageSteps& steps, const std::function<void()>& refresh = {},
                                 bool openAccess = true);
    // The group page's shorter sequence: port, one group command, 100 ms, redraw. Done once the
    // port opened (the command itself cannot be seen to fail), unless the port went away.
    OperationResult RunGroupOperation(std::string_view text, const std::function<ExchangeResult()>& command,
                                      const std::function<void()>& refresh = {});
    // A send that lost the port says why at once: nothing more goes over it in this operation.
    void NoteLostPort(const ExchangeResult& sent);

    // Reads the address field of the addressing mode, opens the port and disables the window.
    // Done when the port is open; else how the operation ended before anything was sent.
    OperationResult OpenForOperation();
    // On an open port: resolves the target, checks the meter, sends the access code, runs the
    // page's steps, closes access and redraws.
    OperationResult RunOnMeter(const PageSteps& steps, const std::function<void()>& refresh, bool openAccess = true);
    // Closes the port and enables the window; then says what Notice was given during the operation.
    void CloseAfterOperation();
    // Work on many meters keeps one port open across its operations: HoldPort opens it and
    // disables the window (false when it did not open), ReleasePort closes it and enables the
    // window again. While it is held the operations neither open nor close it.
    bool HoldPort();
    void ReleasePort();
    // A reading loop that a meter would have kept going without end was stopped: said once the
    // operation has ended, where the wait dialog's steps cannot cover it.
    void Notice(std::string text) { PendingNotice = std::move(text); }

    UserInterface& Ui;
    ProgramFiles Files;
    AppSettings Settings;
    MeterLink Link;
    Meter Commands;  // the meter's command set, over Link
    std::unique_ptr<MeterRecords> Records;
    int AccessLevel = 1;
    Password8 Password{};
    // When set, every request of an operation goes to this meter and the address fields and
    // settings are neither read nor changed: the meters of a list are addressed one by one.
    std::optional<MeterTarget> Target;
    std::string PendingNotice;
    // How this front end lets the person raise the answer limits besides the settings file (the
    // command line's options, "--timeout MS"), and whether it writes its settings over the file as
    // it ends (the window does): the note on late answers says so.
    struct LimitHints {
        std::string Answer;
        std::string Erase;
        bool FileWrittenOnExit = true;
    } Limits;

private:
    PersonWait wait_{Ui};  // the link's waits look at the person through the wait dialog
    bool portHeld_ = false;
    AddressChoice address_;  // the front end's address fields for the operation under way
    bool onMeterFailed_ = false;  // the steps on the meter of this operation failed
    // Opens the line for an operation, or tells the person why it did not open.
    bool StartLink();
    // An operation that failed while the meter's answers came after the limit: which setting
    // raises it. Nothing when no late answer was seen.
    void NoteLateAnswers();
    OperationResult StepsOnMeter(const PageSteps& steps, const std::function<void()>& refresh, bool openAccess);
    // How steps that failed ended the operation: the person's "Прервать", a lost line, or the
    // failure of the command that failed for good.
    OperationResult FailureEnd(const OperationContext& c) const;
    // Reads the address field of the addressing mode into the settings; refused (message shown)
    // when it holds no valid address.
    OperationResult ReadAddressField();
    friend class Addressed;
    // What the person learns of a failed try; loud: the try was the last.
    void ReportFailure(const ExchangeResult& result, bool loud);
};

// For the span of one call: the operations it runs address their meter by choice's fields.
class Addressed {
public:
    Addressed(Session& s, AddressChoice choice) : s_(s), before_(s.address_) { s.address_ = choice; }
    ~Addressed() { s_.address_ = before_; }
    Addressed(const Addressed&) = delete;
    Addressed& operator=(const Addressed&) = delete;

private:
    Session& s_;
    AddressChoice before_;
};

// Tells the person why the line did not open for an operation (nothing when no port was chosen);
// true when it did open.
bool ReportStart(UserInterface& ui, const StartResult& start);

inline constexpr char NoAccessMessage[] = "Нет доступа к счетчику. Введите пароль";

}  // namespace lumenor
