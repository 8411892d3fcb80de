#include "window/QtUserInterface.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "dialogs/BoxPlacement.h"
#include "dialogs/Confirmations.h"
#include "dialogs/WaitDialog.h"

namespace lumenor {
namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A box that, once it knows its size, moves clear of the wait dialog it reports over.
class TClearBox : public QMessageBox {
public:
    TClearBox(const MessageBoxRequest& r, QWidget* parent, const QWidget* clearOf)
        : QMessageBox(r.Icon, QStringLiteral("Lumenor"), r.Text, QMessageBox::NoButton, parent), clearOf_(clearOf) {}

protected:
    // The base class runs first, since it does its own sizing and placing, which the move must
    // follow. A null clearOf_ leaves the box where Qt put it.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (clearOf_) MoveClearOf(*this, *clearOf_);
    }

private:
    const QWidget* clearOf_;
};

// The detail broken into lines at spaces only, and never again by the label; a command it names
// (from "sudo " to the next ';' or ')') stays whole on one line, the way it is to be typed.
QStringList DetailWords(const QString& text) {
    QStringList words;
    bool inCommand = false;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (inCommand) words.last() += QLatin1Char(' ') + word;
        else words.append(word);
        if (word == QStringLiteral("sudo")) inCommand = true;
        if (word.endsWith(QLatin1Char(';')) || word.endsWith(QLatin1Char(')'))) inCommand = false;
    }
    return words;
}

}  // namespace

QString BoxDetailText(const QString& text) {
    constexpr qsizetype Columns = 64;
    QStringList lines{QString()};
    for (const QString& word : DetailWords(text)) {
        if (!lines.last().isEmpty() && lines.last().size() + 1 + word.size() > Columns) lines.append(QString());
        if (!lines.last().isEmpty()) lines.last() += QLatin1Char(' ');
        lines.last() += word;
    }
    for (QString& line : lines) line = line.toHtmlEscaped();
    return QStringLiteral("<p style=\"white-space:pre\">") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

namespace {

bool ExecBox(const MessageBoxRequest& r, QWidget* parent, const QWidget* clearOf) {
    TClearBox box(r, parent, clearOf);
    if (!r.Detail.isEmpty()) box.setInformativeText(BoxDetailText(r.Detail));
    if (!r.Question) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return true;
    }
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

}  // namespace

QtUserInterface::QtUserInterface(QWidget* window) : window_(window), wait_(new TWaitDialog(nullptr)) {
    wait_->Anchor = window;
    Present = [this](const MessageBoxRequest& r) { return ExecBox(r, BoxParent(), WaitShown()); };
    PresentConfirmation = [this](Confirmation kind, std::string_view text) {
        return ShowConfirmation(kind, text, BoxParent(), WaitShown());
    };
}

// Without a parent the wait dialog has no Qt owner to delete it.
QtUserInterface::~QtUserInterface() { delete wait_; }

QWidget* QtUserInterface::BoxParent() const {
    // During an operation the window is disabled; the box then belongs to the wait dialog.
    if (wait_->isVisible()) return wait_;
    // With no wait dialog up, a missing or disabled window gives a box without a parent.
    return window_ && window_->isEnabled() ? window_ : nullptr;
}

const QWidget* QtUserInterface::WaitShown() const { return wait_->isVisible() ? wait_ : nullptr; }

bool QtUserInterface::ShowBox(const MessageBoxRequest& request) { return Present(request); }

void QtUserInterface::ShowError(std::string_view text) { ShowBox({QMessageBox::Critical, Text(text), false, {}}); }

void QtUserInterface::ShowInfo(std::string_view text) { ShowBox({QMessageBox::Information, Text(text), false, {}}); }

bool QtUserInterface::AskYesNo(std::string_view text) { return ShowBox({QMessageBox::Question, Text(text), true, {}}); }

bool QtUserInterface::Confirm(Confirmation kind, std::string_view text) {
    return PresentConfirmation(kind, text);
}

void QtUserInterface::Beep() { QApplication::beep(); }

void QtUserInterface::Note(std::string_view text) { SetMessage(Text(text)); }

// The strip keeps the note after the box is closed, as it does for a note alone.
void QtUserInterface::ShowErrorWithNote(std::string_view text, std::string_view note) {
    SetMessage(Text(note));
    ShowBox({QMessageBox::Critical, Text(text), false, Text(note)});
}

void QtUserInterface::SetMessage(const QString& text) {
    if (!messageLabel_) return;
    messageLabel_->setText(text);
    messageLabel_->setToolTip(text);
    // repaint() draws at once; a queued update would wait for the event loop, which a running step
    // may not reach for a while.
    messageLabel_->repaint();
}

void QtUserInterface::StartWaitDialog(std::string_view step) {
    wait_->Start(Text(step));
    SetMessage(Text(step));
}

void QtUserInterface::StopWaitDialog() {
    SetMessage({});
    wait_->hide();
}

void QtUserInterface::SetTryText(std::string_view text) { wait_->SetTryText(Text(text)); }

void QtUserInterface::SetProgress(int percent) { wait_->SetProgress(percent); }

bool QtUserInterface::WaitVisible() const { return wait_->isVisible(); }

bool QtUserInterface::Cancelled() const { return wait_->Cancelled; }

void QtUserInterface::SetCancelled(bool value) { wait_->Cancelled = value; }

void QtUserInterface::DisableOnStart() {
    if (window_) window_->setEnabled(false);
}

// OnEnabled comes last so that it sees the window already enabled; it runs even when there is no
// window.
void QtUserInterface::EnableOnStop() {
    if (window_) window_->setEnabled(true);
    if (OnEnabled) OnEnabled();
}

// User input is included, so click handlers can run inside this call, in the middle of the
// operation that made it.
void QtUserInterface::ProcessEvents() { QApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace lumenor
