/*
 * Runs a modal save dialog for the report and returns the one file name chosen.
 */
#include "dialogs/ReportFileDialog.h"

#include <QFileDialog>

namespace lumenor {

QString ChooseReportFile(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent);
    dialog.setObjectName("SaveDialog1");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(ReportFileFilters());
    // Stays "txt" whichever filter is chosen: "report" becomes "report.txt" under the all-files
    // entry too.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace lumenor
