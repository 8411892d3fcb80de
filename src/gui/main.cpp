// lumenor: the service tool's window.
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <iostream>
#include <memory>

#include "base/CoreDumps.h"
#include "base/Paths.h"
#include "window/DemoLine.h"
#include "window/DesktopIdentity.h"
#include "window/DisplayProbe.h"
#include "window/MainForm.h"
#include "window/StartOptions.h"

namespace {

// Qt's own dialogs and buttons speak the program's language.
void LoadRussian(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Russian), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

// With LUMENOR_REPORT_FIRST_PAINT set, "painted" goes to standard output once the window has been
// painted for the first time; the start-up benchmark waits for that line.
class FirstPaintReporter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QMetaObject::invokeMethod(
                this, [] { std::cout << "painted" << std::endl; }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported_ = false;
};

// A refused command line: told on standard error, and in a box when there is a display to show
// it on (a desktop launcher shows no terminal).
int RefuseArguments(int argc, char** argv, const std::string& error) {
    const std::string text = "lumenor: " + error + "\n";
    std::cerr << text << lumenor::StartUsage;
    if (lumenor::DesktopDisplayReachable(lumenor::CurrentDisplayEnvironment())) {
        QApplication app(argc, argv);
        LoadRussian(app);
        QMessageBox::critical(nullptr, "lumenor", QString::fromStdString(text + "\n" + lumenor::StartUsage));
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    lumenor::SwitchOffCoreDumps();  // its dialogs take passwords
    const lumenor::StartOptions options = lumenor::ParseStartOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.Help) {
        std::cout << lumenor::StartUsage << lumenor::UserProgramFolderHelp();
        return 0;
    }
    if (options.Version) {
        std::cout << "lumenor " LUMENOR_VERSION "\n";
        return 0;
    }
    if (!options.Error.empty()) return RefuseArguments(argc, argv, options.Error);
    QApplication app(argc, argv);
    LoadRussian(app);
    lumenor::SetDesktopIdentity();

    // Declared before the form, which reaches it until the end.
    std::unique_ptr<lumenor::DemoLine> demo;
    if (options.Demo) {
        demo = std::make_unique<lumenor::DemoLine>();
        std::cout << demo->Told() << std::endl;
    }

    lumenor::TMainForm form(lumenor::DeriveProgramFiles(lumenor::ProgramPath()));
    if (options.Port) form.SetRunPort(*options.Port);
    if (demo) demo->Attach(form);
    if (qEnvironmentVariableIsSet("LUMENOR_REPORT_FIRST_PAINT")) form.installEventFilter(new FirstPaintReporter(&form));
    form.show();
    return QApplication::exec();
}
