// The commands of "Сервис": windows beside the meter's pages that live as long as the main window.
#include "service/MonitorWindow.h"
#include "window/MainForm.h"
#include "window/QtUserInterface.h"

namespace lumenor {

void TMainForm::MonitorClick() {
    if (!monitor_)
        monitor_ = std::make_unique<TMonitorWindow>(session_->Link, *ui_, QString::fromStdString(session_->Files.MainPath));
    monitor_->show();
    monitor_->raise();
    monitor_->activateWindow();
}

void TMainForm::CloseServiceWindows() {
    if (monitor_) monitor_->close();
}

}  // namespace lumenor
