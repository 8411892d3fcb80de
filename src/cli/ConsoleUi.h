#pragma once
// The command line's UserInterface: every box becomes one line on standard error, questions are
// answered by --yes, and Ctrl+C plays the wait dialog's "Прервать" button.
#include <atomic>
#include <iosfwd>
#include <string>

#include "base/UserInterface.h"

namespace lumenor::cli {

class ConsoleUi : public UserInterface {
public:
    ConsoleUi(std::ostream& err, bool answerYes, bool showProgress);

    void ShowError(std::string_view text) override;
    void ShowInfo(std::string_view text) override;
    bool AskYesNo(std::string_view text) override;
    void Note(std::string_view text) override;

    void StartWaitDialog(std::string_view step) override;
    void StopWaitDialog() override;
    void SetTryText(std::string_view text) override;
    void SetProgress(int percent) override;
    bool WaitVisible() const override { return waitVisible_; }
    // Ctrl+C counts at once, also outside the wait dialog (while a channel connects or waits for a
    // call), where no events are processed.
    bool Cancelled() const override { return cancelled_ || InterruptRequested.load(); }
    void SetCancelled(bool value) override { cancelled_ = value; }
    void ProcessEvents() override;

    // A line of progress, shown only where the wait dialog's steps are.
    void Progress(std::string_view text);

    // In a run over many meters, every message line names the meter it concerns ("error: SERIAL:
    // TEXT"); empty outside a meter's operation.
    void SetSubject(std::string subject) { subject_ = std::move(subject); }

    // A question or confirmation was answered No.
    bool AnsweredNo() const { return answeredNo_; }

    // Set from a signal handler: the next ProcessEvents cancels the running step.
    static std::atomic<bool> InterruptRequested;

private:
    void Line(std::string_view kind, std::string_view text);

    std::ostream& err_;
    bool answerYes_;
    bool showProgress_;
    bool waitVisible_ = false;
    bool cancelled_ = false;
    bool answeredNo_ = false;
    std::string step_;
    std::string subject_;
};

// A CR LF (or a lone CR or LF) inside a message is printed as one blank.
std::string OneLine(std::string_view text);

}  // namespace lumenor::cli
