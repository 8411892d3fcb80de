#pragma once
// The main window: the menu, the eight pages, the status strip and the dialogs; it owns the session
// (settings, port, records) for the whole run.
#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Session.h"
#include "dialogs/FileDialogs.h"
#include "window/MainMenu.h"

class QTabWidget;

namespace lumenor {

class QtUserInterface;
class TAboutDlg;
class TBatchDlg;
class TChannelDlg;
class TPage;
class TPage1Techno;
class TPage2Setup;
class TPasswordDlg;
class TSaveTextDlg;
class TStatusStrip;
class TMonitorWindow;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int WindowWidth = 904;
    static constexpr int WindowHeight = 546;

    explicit TMainForm(ProgramFiles files, QWidget* parent = nullptr);
    ~TMainForm() override;

    // A port for this run only (a "COMn" name or a device path); the settings file keeps its own.
    void SetRunPort(const std::string& port);
    // The meter this run talks to when the settings file leaves the window in "Режим 1", whose
    // check to address 0 every meter of a shared line answers at once: "Режим 2" with this serial
    // number. The settings file keeps its own mode unless the person changes it.
    void SetRunMeter(std::uint32_t serial);

    Session& GetSession() { return *session_; }
    QtUserInterface& Ui() { return *ui_; }

    void UpdateAccessLevel();
    void N5Click();  // "Пароль счетчика"
    void N3Click();  // "О программе..."
    void N4Click();  // "Файл" / "Выход"
    void N6Click();  // "Открыть шаблон"
    void N8Click();  // "Файл" / "Открыть файл шаблона..."
    void N10Click();  // "Сохранить шаблон"
    void N9Click();   // "Файл" / "Сохранить файл шаблона..."
    // Loads a template into the schedule and, when it has one, its primary block into the setup
    // record and page; a missing file does nothing.
    void mLoadTemplate(const QString& fileName);
    bool SaveTemplateFile(const QString& fileName);

    // The file dialogs; tests answer here without a modal loop.
    FileDialogFn ChooseFile;
    void N11Click();  // "Сохранить как текст"
    void MonitorClick();  // "Сервис" / "Монитор обмена": opens the monitor, or raises it when open
    // The monitor window once it was opened, else nullptr.
    TMonitorWindow* Monitor() const { return monitor_.get(); }
    void BatchClick();  // "Сервис" / "Опрос счетчиков..."
    void ChannelClick();  // "Сервис" / "Канал связи..."

    QTabWidget* PageControl = nullptr;
    TStatusStrip* Status = nullptr;
    TMainMenu Menu;
    TPasswordDlg* PasswordDlg = nullptr;
    TAboutDlg* AboutDlg = nullptr;
    TSaveTextDlg* SaveTextDlg = nullptr;
    TBatchDlg* BatchDlg = nullptr;
    TChannelDlg* ChannelDlg = nullptr;
    TPage1Techno* Page1 = nullptr;
    TPage2Setup* Page2 = nullptr;
    TPage* Page5 = nullptr;  // "Тарифное расписание"
    std::vector<TPage*> Pages;  // in tab order

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormClose();
    void BuildPages();
    void ConnectMenu();
    void ComComboChange(int index);
    void SpeedComboChange(int index);
    void ApplyRunPort();
    // The status strip's port list shows the line in use: its numbered port, the device chosen
    // for the run, or the channel chosen in "Канал связи...".
    void ShowLine();
    // "Ввод" of "Канал связи...": the channel becomes the line.
    void ChannelChosen();
    void ApplyRunMeter();
    // The windows of "Сервис" go with the main window.
    void CloseServiceWindows();

    std::unique_ptr<QtUserInterface> ui_;
    std::unique_ptr<Session> session_;
    bool FirstRun = true;
    bool closed_ = false;
    std::optional<std::string> runPort_;
    // The port and channel the settings file named, written back when this run used a port of
    // its own.
    struct FileLine {
        int ComPort = 0;
        std::string PortPath;
        ChannelSettings Channel;
    };
    std::optional<FileLine> fileLine_;
    std::optional<std::uint32_t> runMeter_;
    bool runMeterApplied_ = false;  // the settings file's mode was "Режим 1"
    // Last, so that it goes first: it listens to the session's link.
    std::unique_ptr<TMonitorWindow> monitor_;
};

}  // namespace lumenor
