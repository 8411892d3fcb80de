#pragma once
// The file-open and file-save dialogs of the template and report commands.
#include <QString>
#include <functional>

class QWidget;

namespace lumenor {

struct FileDialogRequest {
    enum Kind { Open, Save } Mode = Open;
    QString Filter;         // Qt form: "Файлы шаблона (*.dat)", entries separated by ";;"
    QString DefaultSuffix;  // added when the typed name has none ("dat")
    QString Folder;         // where the dialog starts
    QString Name;           // the dialog's object name
    QString* ChosenFilter = nullptr;  // when set, receives the entry of Filter the person chose
};

// The chosen file, or an empty text when the person cancelled. Opening requires an existing file;
// saving asks before replacing one. A name typed without a suffix gets the suffix of the file type
// chosen in the dialog (DefaultSuffix while the first one is chosen).
QString AskFileName(QWidget* parent, const FileDialogRequest& request);

using FileDialogFn = std::function<QString(const FileDialogRequest&)>;

}  // namespace lumenor
