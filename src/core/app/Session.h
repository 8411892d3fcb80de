#pragma once
// The state one front end owns for the whole run: settings, the port and link, the command set,
// the records, the requested access level and the password. Operations run on it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Paths.h"
#include "app/Settings.h"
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

// What a page's steps get while the meter is open.
struct OperationContext {
    Session& S;
    Cardinal Serial = 0;  // the address of every command of the operation

    // A meter answers to a new serial or system number as soon as the write of it succeeded: the
    // rest of the operation, the closing command included, addresses it by the new number in
    // every addressing mode.
    void SerialNumberChanged(Cardinal serial);
    void SystemNumberChanged(Cardinal system);

    // One step: the wait dialog shows text, the command runs in the retry loop.
    bool Step(std::string_view text, const std::function<bool()>& command);
    // A step whose every try is silent (no box, not even on the last try).
    bool SilentStep(std::string_view text, const std::function<bool()>& command);
};

using PageSteps = std::function<StepsEnd(OperationContext&)>;

class Session {
public:
    Session(UserInterface& ui, ProgramFiles files);

    // Runs one meter command up to MaxTries times with "Попытка N" shown; the last of several
    // tries (and a single try) reports its failure with the command's error box. A device error,
    // a port that went away or the wait dialog's button ends the loop.
    bool RetryLoop(const std::function<bool()>& command);

    bool RetryLoop(const std::function<bool()>& command, bool silentThroughout);

    // Opens the port, runs "Проверить счетчик..." and closes the port again, whatever happens.
    // serial receives the meter's serial number.
    bool CheckOnly(Cardinal& serial);

    // The operation of every button that talks to one meter, after the page has validated its
    // fields: address field, port, check, access, the page's steps, closing, redraw; the wait
    // dialog and the port are closed and the window enabled on every way out. True when the
    // operation took its normal ending.
    // Without access, the page's steps follow the check directly and no closing command is sent.
    bool RunOperation(const PageSteps& steps, const std::function<void()>& refresh = {}, bool openAccess = true);
    // The group page's shorter sequence: port, one group command, 100 ms, redraw. True when the
    // port opened (the command itself cannot be seen to fail).
    bool RunGroupOperation(std::string_view text, const std::function<void()>& command,
                           const std::function<void()>& refresh = {});

    // Steps 2 and 3 of an operation: the address field of the mode, the port, the disabled window.
    bool OpenForOperation();
    // Steps 4 to 9 on an open port: check, access code, open, the page's steps, close, redraw.
    bool RunOnMeter(const PageSteps& steps, const std::function<void()>& refresh, bool openAccess = true);
    // Step 11; then says what Notice was given during the operation.
    void CloseAfterOperation();
    // A reading loop that a meter would have kept going without end was stopped: said once the
    // operation has ended, where the wait dialog's steps cannot cover it.
    void Notice(std::string text) { PendingNotice = std::move(text); }

    UserInterface& Ui;
    ProgramFiles Files;
    AppSettings Settings;
    MeterLink Link;
    Meter Counter;
    std::unique_ptr<MeterRecords> Records;
    int AccessLevel = 1;
    Password8 Password{};
    // The address fields of the modes "Режим 2" and "Режим 3", read as every operation starts;
    // without them the settings' addresses are used as they are.
    EditField* SerialField = nullptr;
    EditField* SystemField = nullptr;
    // Set once an operation has gone past its validation (it reached for the port).
    bool OperationStarted = false;
    std::string PendingNotice;
};

inline constexpr char NoAccessMessage[] = "Нет доступа к счетчику. Введите пароль";

}  // namespace lumenor
