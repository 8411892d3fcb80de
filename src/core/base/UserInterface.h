#pragma once
// Everything an operation needs from the person at the screen. The window implements it with
// dialogs, the command-line front end prints, tests record.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/DateTime.h"

namespace lumenor {

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Modal boxes; each returns once the person has closed it.
    virtual void ShowError(std::string_view text) = 0;
    virtual void ShowInfo(std::string_view text) = 0;
    virtual bool AskYesNo(std::string_view text) = 0;
    // The program's own confirmation dialogs (the erase warning, the one-time serial number);
    // a front end without them asks the text as a Yes/No question.
    enum class Confirmation { EraseMemory, SerialNumber };
    virtual bool Confirm(Confirmation /*kind*/, std::string_view text) { return AskYesNo(text); }
    // The default system beep (before the port error box).
    virtual void Beep() {}
    // A technical detail for whoever diagnoses a failure (the OS's reason a port did not open).
    virtual void Note(std::string_view /*text*/) {}
    // An error box that carries its detail beneath (a port's reason and remedy); a front end
    // without room for it in its box tells the detail as a note after the box.
    virtual void ShowErrorWithNote(std::string_view text, std::string_view note) {
        ShowError(text);
        Note(note);
    }

    // The modeless wait dialog: step text, try text, progress 0..100 and the "Прервать" button.
    virtual void StartWaitDialog(std::string_view step) = 0;
    virtual void StopWaitDialog() = 0;
    virtual void SetTryText(std::string_view text) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual bool WaitVisible() const = 0;
    virtual bool Cancelled() const = 0;
    virtual void SetCancelled(bool value) = 0;

    // The main window is disabled while an operation has the port (the wait dialog stays usable).
    virtual void DisableOnStart() {}
    virtual void EnableOnStop() {}

    // Handles pending input (the wait dialog's button) while an operation waits.
    virtual void ProcessEvents() = 0;
    // Milliseconds of a monotonic clock; differences are taken in unsigned 32-bit arithmetic.
    virtual std::uint32_t TickCount() const;
    // The computer's date and time.
    virtual TDateTime CurrentTime() const { return Now(); }
};

// Handles events until msecs milliseconds of the tick count have passed.
void Delay(UserInterface& ui, std::uint32_t msecs);

}  // namespace lumenor
