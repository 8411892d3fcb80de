#include "dialogs/FileDialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace lumenor {
namespace {

// "txt" of "Текстовые файлы (*.txt)"; empty for a filter of any file.
QString FilterSuffix(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

}  // namespace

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
    // A name typed without a suffix gets the one of the file type chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        if (const QString suffix = FilterSuffix(filter); !suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    if (request.ChosenFilter) *request.ChosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

}  // namespace lumenor
