#pragma once
// What the core's operations need from the person, with Qt: modal boxes with Russian buttons, the
// wait dialog, the disabled main window and the status strip's message.
#include <QMessageBox>
#include <functional>

#include "base/UserInterface.h"

class QLabel;

namespace lumenor {

class TWaitDialog;

// One modal box as the window would show it.
struct MessageBoxRequest {
    QMessageBox::Icon Icon = QMessageBox::Critical;
    QString Text;
    bool Question = false;  // "Да"/"Нет" instead of "OK"
    QString Detail;         // beneath the text, smaller: the reason and what to do about it
};

// A box's detail as the box shows it: lines broken at spaces only, about 64 columns wide, a command
// it names ("sudo …" to the next ';' or ')') whole on one line.
QString BoxDetailText(const QString& text);

class QtUserInterface : public UserInterface {
public:
    explicit QtUserInterface(QWidget* window);
    ~QtUserInterface() override;

    void ShowError(std::string_view text) override;
    void ShowInfo(std::string_view text) override;
    bool AskYesNo(std::string_view text) override;
    bool Confirm(Confirmation kind, std::string_view text) override;
    void Beep() override;
    void Note(std::string_view text) override;
    void ShowErrorWithNote(std::string_view text, std::string_view note) override;

    void StartWaitDialog(std::string_view step) override;
    void StopWaitDialog() override;
    void SetTryText(std::string_view text) override;
    void SetProgress(int percent) override;
    bool WaitVisible() const override;
    bool Cancelled() const override;
    void SetCancelled(bool value) override;

    void DisableOnStart() override;
    void EnableOnStop() override;
    void ProcessEvents() override;

    TWaitDialog& WaitDialog() { return *wait_; }
    void SetMessageLabel(QLabel* label) { messageLabel_ = label; }
    // Runs after the window is enabled again (the access label is redrawn there).
    std::function<void()> OnEnabled;
    // Shows a box and returns whether "Да" was chosen; tests replace it to answer without a
    // modal loop.
    std::function<bool(const MessageBoxRequest&)> Present;
    // The program's own confirmation dialogs, replaceable the same way.
    std::function<bool(Confirmation, std::string_view)> PresentConfirmation;

private:
    bool ShowBox(const MessageBoxRequest& request);
    void SetMessage(const QString& text);
    QWidget* BoxParent() const;
    // The wait dialog while an operation shows it: boxes keep clear of it.
    const QWidget* WaitShown() const;

    QWidget* window_;
    TWaitDialog* wait_;  // parentless, so that the disabled window never disables it
    QLabel* messageLabel_ = nullptr;
};

}  // namespace lumenor
