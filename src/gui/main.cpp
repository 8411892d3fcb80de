// lumenor: the service tool's window.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <iostream>
#include <memory>

#include "PtyServer.h"
#include "base/Paths.h"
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::string> args;
    for (const QString& a : QApplication::arguments().mid(1)) args.push_back(a.toStdString());
    const lumenor::StartOptions options = lumenor::ParseStartOptions(args);
    if (!options.Error.empty() || options.Help) {
        (options.Help ? std::cout : std::cerr) << (options.Help ? "" : "lumenor: " + options.Error + "\n")
                                              << lumenor::StartUsage;
        return options.Help ? 0 : 2;
    }
    LoadRussian(app);

    std::unique_ptr<lumenor::sim::PtySimulator> demo;
    std::optional<std::string> port = options.Port;
    if (options.Demo) {
        demo = std::make_unique<lumenor::sim::PtySimulator>();
        std::string error;
        if (!demo->Start(error)) {
            std::cerr << "lumenor: the simulated meter did not start: " << error << "\n";
            return 1;
        }
        port = demo->DevicePath();
        std::cout << "Simulated meter on " << *port << std::endl;
    }

    lumenor::TMainForm form(lumenor::DeriveProgramFiles(lumenor::ProgramPath()));
    if (port) form.SetRunPort(*port);
    if (qEnvironmentVariableIsSet("LUMENOR_REPORT_FIRST_PAINT")) form.installEventFilter(new FirstPaintReporter(&form));
    form.show();
    return QApplication::exec();
}
