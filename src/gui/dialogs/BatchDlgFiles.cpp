// The files of the round's dialog: the list of serial numbers read and written, and the table
// saved as CSV in the form for programs or in the spreadsheet's.
#include <QPlainTextEdit>
#include <cerrno>

#include "app/Session.h"
#include "base/AtomicFile.h"
#include "batch/SerialList.h"
#include "dialogs/BatchDlg.h"
#include "report/ReportFolder.h"
#include "window/QtUserInterface.h"

namespace lumenor {
namespace {

const QString ListFilter = QStringLiteral("Списки серийных номеров (*.txt);;Все файлы (*)");
const QString CsvFilter = QStringLiteral("CSV (*.csv)");
const QString SpreadsheetFilter = QStringLiteral("CSV для Excel (*.csv)");

// One meter a line, a meter's own password after a TAB.
std::string Joined(const MeterList& list) {
    std::string text;
    for (const std::uint32_t serial : list.Serials) {
        text += std::to_string(serial);
        if (const auto it = list.Passwords.find(serial); it != list.Passwords.end()) text += "\t" + it->second;
        text += "\n";
    }
    return text;
}

// Written whole or not at all; false with the reason shown.
bool WriteWhole(UserInterface& ui, const QString& file, const std::string& text,
                FileAccess access = FileAccess::Default) {
    errno = 0;
    if (WriteFileAtomically(file.toStdString(), text, access)) return true;
    ui.ShowError("Не удалось записать файл \"" + file.toStdString() + "\": " + FileErrorText(errno ? errno : EIO) +
                 ".");
    return false;
}

}  // namespace

void TBatchDlg::LoadListClick() {
    const QString file =
        ChooseFile({FileDialogRequest::Open, ListFilter, QStringLiteral("txt"),
                    QString::fromStdString(session_.Files.MainPath), QStringLiteral("OpenListDialog")});
    if (file.isEmpty()) return;
    std::string error;
    const MeterList list = ReadMeterListFile(file.toStdString(), error);
    if (!error.empty()) {
        ui_.ShowError(error);
        return;
    }
    SerialsEdit->setPlainText(QString::fromStdString(Joined(list)));
}

void TBatchDlg::SaveListClick() {
    const MeterList list = TypedList();
    if (list.Serials.empty()) return;
    const QString file =
        ChooseFile({FileDialogRequest::Save, ListFilter, QStringLiteral("txt"),
                    QString::fromStdString(session_.Files.MainPath), QStringLiteral("SaveListDialog")});
    // A list with passwords is its owner's alone, or reading it back would refuse it.
    const FileAccess access = list.Passwords.empty() ? FileAccess::Default : FileAccess::OwnerOnly;
    if (!file.isEmpty()) WriteWhole(ui_, file, Joined(list), access);
}

void TBatchDlg::SaveCsvClick() {
    QString chosen;
    const QString file =
        ChooseFile({FileDialogRequest::Save, CsvFilter + ";;" + SpreadsheetFilter, QStringLiteral("csv"),
                    QString::fromStdString(session_.Files.MainPath), QStringLiteral("SaveCsvDialog"), &chosen});
    if (file.isEmpty()) return;
    // The whole filter entry is compared, so the same constant must go into the request above.
    // Anything else, an untouched empty text included, gives the RFC 4180 form.
    const CsvStyle style = chosen == SpreadsheetFilter ? CsvStyle::Excel : CsvStyle::Rfc4180;
    // Both come from the last round started, so the file matches the table even if the choices in
    // the dialog have changed since.
    WriteWhole(ui_, file, RoundCsvText(columns_, rows_, style));
}

}  // namespace lumenor
