#pragma once
// The save dialog of the text report.
#include <QStringList>

class QWidget;

namespace lumenor {

inline const QStringList& ReportFileFilters() {
    static const QStringList filters{QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("Все файлы (*.*)")};
    return filters;
}

// Asks for the report's file name, starting in folder, adding ".txt" to a name without suffix and
// asking before an existing file is replaced; empty when cancelled.
QString ChooseReportFile(QWidget* parent, const QString& folder);

}  // namespace lumenor
