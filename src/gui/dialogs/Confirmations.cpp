/*
 * Turns a confirmation request into a modal dialog chosen by its kind, and its answer into a bool.
 * Each dialog lives on the stack for one question.
 */
#include "dialogs/Confirmations.h"

#include "dialogs/BoxPlacement.h"
#include "dialogs/SaveSerNumManDTDlg.h"
#include "dialogs/WarningDlg.h"

namespace lumenor {
namespace {

bool Exec(QDialog& dialog, const QWidget* clearOf) {
    if (clearOf) {
        // The box is not shown yet, so it gets its size here; the placement is worked out from it.
        dialog.adjustSize();
        MoveClearOf(dialog, *clearOf);
    }
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool ShowConfirmation(UserInterface::Confirmation kind, std::string_view text, QWidget* parent,
                      const QWidget* clearOf) {
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    switch (kind) {
        case UserInterface::Confirmation::EraseMemory: {
            TWarningDlg dialog(message, parent);
            return Exec(dialog, clearOf);
        }
        case UserInterface::Confirmation::SerialNumber: {
            // Each CRLF-separated part becomes a line of its own in the dialog.
            TSaveSerNumManDTDlg dialog(message.split(QStringLiteral("\r\n")), parent);
            return Exec(dialog, clearOf);
        }
    }
    // A value outside the enumerators counts as a refusal.
    return false;
}

}  // namespace lumenor
