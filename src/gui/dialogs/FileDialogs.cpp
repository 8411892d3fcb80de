#include "dialogs/FileDialogs.h"

#include <QFileDialog>

namespace lumenor {

QString AskFileName(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, QString(), request.Folder, request.Filter);
    dialog.setObjectName(request.Name);
    if (request.Mode == FileDialogRequest::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);  // the overwrite question is on by default
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    dialog.setDefaultSuffix(request.DefaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    if (request.ChosenFilter) *request.ChosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

}  // namespace lumenor
