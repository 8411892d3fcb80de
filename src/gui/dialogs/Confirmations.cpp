#include "dialogs/Confirmations.h"

#include "dialogs/SaveSerNumManDTDlg.h"
#include "dialogs/WarningDlg.h"

namespace lumenor {

bool ShowConfirmation(UserInterface::Confirmation kind, std::string_view text, QWidget* parent) {
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    switch (kind) {
        case UserInterface::Confirmation::EraseMemory: {
            TWarningDlg dialog(message, parent);
            return dialog.exec() == QDialog::Accepted;
        }
        case UserInterface::Confirmation::SerialNumber: {
            TSaveSerNumManDTDlg dialog(message.split(QStringLiteral("\r\n")), parent);
            return dialog.exec() == QDialog::Accepted;
        }
    }
    return false;
}

}  // namespace lumenor
