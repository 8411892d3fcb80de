// The template commands of the main menu: a file dialog, then the template file read into or
// written from the schedule and the setup page.
#include <QFileInfo>

#include "pages/Page2Setup.h"
#include "tariff/TemplateFile.h"
#include "window/MainForm.h"
#include "window/QtUserInterface.h"

namespace lumenor {
namespace {

FileDialogRequest TemplateDialog(FileDialogRequest::Kind kind, const std::string& folder) {
    return {kind, QStringLiteral("Файлы шаблона (*.dat)"), QStringLiteral("dat"), QString::fromStdString(folder),
            kind == FileDialogRequest::Save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog")};
}

}  // namespace

void TMainForm::N6Click() {
    const QString file = ChooseFile(TemplateDialog(FileDialogRequest::Open, session_->Files.MainPath));
    if (!file.isEmpty()) mLoadTemplate(file);
}

void TMainForm::N8Click() { N6Click(); }

void TMainForm::N10Click() {
    const QString file = ChooseFile(TemplateDialog(FileDialogRequest::Save, session_->Files.MainPath));
    if (!file.isEmpty()) SaveTemplateFile(file);
}

void TMainForm::N9Click() { N10Click(); }

void TMainForm::mLoadTemplate(const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) return;
    MeterRecords& r = *session_->Records;
    bool loadPrimary = true;
    LoadedPrimaryFields fields;
    if (!LoadTemplate(*ui_, fileName.toStdString(), loadPrimary, r.TariffList, r.SetupData, fields)) return;
    Page5->UpdatePage();
    // The loaded limits, speed and number are what the page's buttons write next, so the page
    // shows them now rather than at its next redraw.
    if (loadPrimary) Page2->ShowTemplate(fields);
}

bool TMainForm::SaveTemplateFile(const QString& fileName) {
    const MeterRecords& r = *session_->Records;
    const TemplatePrimary primary = Page2->TemplateValues();
    return SaveTemplate(*ui_, fileName.toStdString(), r.TariffList, r.SetupData, &primary);
}

}  // namespace lumenor
