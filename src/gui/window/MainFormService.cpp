// The commands of "Сервис": windows beside the meter's pages that live as long as the main window.
#include "app/ChannelChoice.h"
#include "dialogs/ChannelDlg.h"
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

void TMainForm::ChannelClick() {
    ChannelDlg->Prepare(session_->Settings);
    ChannelDlg->open();
}

void TMainForm::ChannelChosen() {
    AppSettings& st = session_->Settings;
    UseChannel(ChannelDlg->Chosen(), st);
    if (ChannelDlg->Chosen().Kind == ChannelKind::Dial) {
        st.ComPort = ChannelDlg->ModemPort();
        st.PortPath.clear();
    }
    fileLine_.reset();  // the person's choice replaces the port given for this run
    ShowLine();
}

void TMainForm::CloseServiceWindows() {
    if (monitor_) monitor_->close();
}

}  // namespace lumenor
