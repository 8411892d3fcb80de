#pragma once
// The state one front end owns for the whole run: settings, the port and link, the command set,
// the records, the requested access level and the password. Operations run on it.
#include <functional>
#include <memory>
#include <string>

#include "app/Paths.h"
#include "app/Settings.h"
#include "app/UserInterface.h"
#include "link/MeterLink.h"
#include "meter/Meter.h"
#include "meter/Password.h"
#include "meter/Records.h"

namespace lumenor {

class Session {
public:
    Session(UserInterface& ui, ProgramFiles files);

    // Runs one meter command up to MaxTries times with "Попытка N" shown; the last of several
    // tries (and a single try) reports its failure with the command's error box. A device error
    // or the wait dialog's button ends the loop.
    bool RetryLoop(const std::function<bool()>& command);

    // Opens the port, runs "Проверить счетчик..." and closes the port again, whatever happens.
    // serial receives the meter's serial number.
    bool CheckOnly(Cardinal& serial);

    UserInterface& Ui;
    ProgramFiles Files;
    AppSettings Settings;
    MeterLink Link;
    Meter Counter;
    std::unique_ptr<MeterRecords> Records;
    int AccessLevel = 1;
    Password8 Password{};
};

// Closes the wait dialog and the port on every way out of an operation, exceptions included.
class OperationGuard {
public:
    explicit OperationGuard(Session& s) : s_(s) {}
    ~OperationGuard();
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;

private:
    Session& s_;
};

}  // namespace lumenor
