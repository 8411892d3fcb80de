#include "window/MainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <clocale>
#include <utility>

#include "app/ChannelChoice.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/BatchDlg.h"
#include "dialogs/ChannelDlg.h"
#include "dialogs/PasswordDlg.h"
#include "dialogs/SaveTextDlg.h"
#include "link/PortNames.h"
#include "meter/Password.h"
#include "pages/Guarded.h"
#include "pages/Page1Techno.h"
#include "pages/Page2Setup.h"
#include "pages/Page3Parameters.h"
#include "pages/Page4Readings.h"
#include "pages/Page5Tariff.h"
#include "pages/Page6Archive.h"
#include "pages/Page7Events.h"
#include "pages/Page9Group.h"
#include "report/TextReport.h"
#include "service/MonitorWindow.h"
#include "window/PageTabBar.h"
#include "window/QtUserInterface.h"
#include "window/StatusStrip.h"

namespace lumenor {
namespace {

// Both constants depend on the order of PageTable: this one is an index into it, the next counts
// entries from its start.
constexpr int ParametersPage = 2;  // "Текущие параметры", the page shown first
constexpr int FilledPages = 7;     // every page but the group page is drawn at the first activation

// A constructor has no address to put in a table; this wrapper gives every page type the same
// function signature.
template <typename P>
TPage* Make(Session& s, QWidget* parent) {
    return new P(s, parent);
}

struct PageEntry {
    const char* Caption;
    TPage* (*Create)(Session&, QWidget*);
};

// Tab order, and more than that: BuildPages picks Page1, Page2 and Page5 by their position here.
const PageEntry PageTable[] = {
    {"Технологические операции", &Make<TPage1Techno>},
    {"Настройка", &Make<TPage2Setup>},
    {"Текущие параметры", &Make<TPage3Parameters>},
    {"Текущие показания", &Make<TPage4Readings>},
    {"Тарифное расписание", &Make<TPage5Tariff>},
    {"Архивные данные", &Make<TPage6Archive>},
    {"Журнал событий", &Make<TPage7Events>},
    {"Групповые запросы", &Make<TPage9Group>},
};

}  // namespace

TMainForm::TMainForm(ProgramFiles files, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<QtUserInterface>(this)) {
    // The session is given *ui_, so ui_ must exist before it.
    session_ = std::make_unique<Session>(*ui_, std::move(files));
    FormCreate();
}

// Left to the QMainWindow base, the pages would be deleted only after the members, session_ among
// them.
TMainForm::~TMainForm() {
    // The pages hold references to the session: they go first.
    delete takeCentralWidget();
}

void TMainForm::FormCreate() {
    setObjectName("MainForm");
    setWindowTitle(QStringLiteral("Lumenor"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(WindowWidth, WindowHeight);
    // Numbers are written and read with the point, whatever the person's locale says.
    std::setlocale(LC_NUMERIC, "C");

    Menu = BuildMainMenu(*menuBar());
    ChooseFile = [this](const FileDialogRequest& request) { return AskFileName(this, request); };
    ConnectMenu();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(3, 3, 3, 1);
    layout->setSpacing(3);
    PageControl = new TPageControl(central);
    PageControl->setObjectName("PageControl1");
    PageControl->setDocumentMode(false);
    Status = new TStatusStrip(central);
    layout->addWidget(PageControl, 1);
    layout->addWidget(Status);
    setCentralWidget(central);
    ui_->SetMessageLabel(Status->MessageLabel);
    // An operation may have changed the program's speed (the group page's speed command).
    ui_->OnEnabled = [this] {
        UpdateAccessLevel();
        Status->ShowSpeed(session_->Settings.ComSpeed);
    };

    AboutDlg = new TAboutDlg(this);
    PasswordDlg = new TPasswordDlg(this);
    SaveTextDlg = new TSaveTextDlg(session_->Records->RegistryList, session_->Ui.CurrentTime(), this);
    BatchDlg = new TBatchDlg(*session_, *ui_, this);
    BatchDlg->ChooseFile = [this](const FileDialogRequest& request) { return ChooseFile(request); };
    ChannelDlg = new TChannelDlg(*ui_, this);
    connect(ChannelDlg, &QDialog::accepted, this, [this] { Guarded(*ui_, [this] { ChannelChosen(); }); });

    BuildPages();
    Status->ComCombo->setCurrentIndex(session_->Settings.ComPort);
    Status->RefreshPortHints(session_->Settings.PortDevices);
    Status->ComCombo->OnPopup = [this] { Status->RefreshPortHints(session_->Settings.PortDevices); };
    connect(Status->ComCombo, &QComboBox::activated, this, &TMainForm::ComComboChange);
    connect(Status->SpeedCombo, &QComboBox::activated, this, &TMainForm::SpeedComboChange);
    Page1->SetMainMode();
    UpdateAccessLevel();
}

void TMainForm::ConnectMenu() {
    const std::pair<QAction*, void (TMainForm::*)()> commands[] = {
        {Menu.N4, &TMainForm::N4Click},           {Menu.SaveText, &TMainForm::N11Click},
        {Menu.OpenTemplate, &TMainForm::N6Click}, {Menu.FileOpenTemplate, &TMainForm::N8Click},
        {Menu.SaveTemplate, &TMainForm::N10Click}, {Menu.FileSaveTemplate, &TMainForm::N9Click},
        {Menu.N5, &TMainForm::N5Click},           {Menu.N3, &TMainForm::N3Click},
        {Menu.MonitorItem, &TMainForm::MonitorClick},
        {Menu.Batch, &TMainForm::BatchClick},     {Menu.Channel, &TMainForm::ChannelClick},
    };
    // Like every button's operation, nothing a command throws (a file too large to hold, a log that
    // cannot be written) may reach the event loop: it ends in one box.
    for (const auto& [action, command] : commands)
        connect(action, &QAction::triggered, this, [this, command = command] {
            GuardedOnMeter(*session_, [this] { return Page1->Address(); }, [&] { (this->*command)(); });
        });
}

void TMainForm::BuildPages() {
    for (const PageEntry& entry : PageTable) {
        TPage* page = entry.Create(*session_, PageControl);
        const QString caption = QString::fromUtf8(entry.Caption);
        if (page->objectName().isEmpty()) page->setObjectName(caption);
        page->setAccessibleName(caption);
        PageControl->addTab(page, caption);
        page->Addressing = [this] { return Page1->Address(); };
        Pages.push_back(page);
    }
    Page1 = static_cast<TPage1Techno*>(Pages.front());
    Page2 = static_cast<TPage2Setup*>(Pages[1]);
    Page5 = Pages[4];
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again whenever the window reappears; the settings are read at the first one
    // only.
    if (FirstRun) FormActivate();
}

void TMainForm::FormActivate() {
    FirstRun = false;
    AppSettings& st = session_->Settings;
    PageControl->setCurrentIndex(ParametersPage);
    const std::string refused = LoadIni(session_->Files.IniName, st, [this] { Page1->SetMainMode(); });
    ApplyRunPort();
    ApplyRunMeter();
    ShowLine();
    Status->ShowSpeed(st.ComSpeed);
    Status->RefreshPortHints(st.PortDevices);
    for (int i = 0; i < FilledPages; ++i) Pages[i]->UpdatePage();
    UpdateAccessLevel();
    if (!refused.empty()) ui_->Note(refused);
    // Centred on the screen the window opens on.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TMainForm::SetRunPort(const std::string& port) { runPort_ = port; }

void TMainForm::ApplyRunPort() {
    if (!runPort_) return;
    AppSettings& st = session_->Settings;
    fileLine_ = FileLine{st.ComPort, st.PortPath, st.Channel};
    st.Channel = {};  // the port is the line for this run, not the channel the file keeps
    if (const int n = ComNameNumber(*runPort_)) {
        st.ComPort = n;
        st.PortPath.clear();
    } else {
        st.PortPath = *runPort_;
    }
}

void TMainForm::ShowLine() {
    const AppSettings& st = session_->Settings;
    if (const ChannelKind kind = ChannelKindOf(st); kind != ChannelKind::Serial)
        Status->ShowChannel(QString::fromStdString(ChannelInUse(st)), QString::fromUtf8(InfoOf(kind).Caption));
    else if (!st.PortPath.empty())
        Status->ShowRunDevice(QString::fromStdString(st.PortPath));
    else if (st.ComPort >= 0 && st.ComPort < TStatusStrip::PortEntries)
        Status->ComCombo->setCurrentIndex(st.ComPort);
}

void TMainForm::SetRunMeter(std::uint32_t serial) { runMeter_ = serial; }

void TMainForm::ApplyRunMeter() {
    AppSettings& st = session_->Settings;
    // A mode the settings file has already chosen wins over the run's meter; only Discovered is
    // replaced.
    if (!runMeter_ || st.MainMode != AddressingMode::Discovered) return;
    st.MainMode = AddressingMode::SerialNumber;
    st.MainSerialNumber = *runMeter_;
    runMeterApplied_ = true;
    Page1->SetMainMode();
}

void TMainForm::ComComboChange(int index) {
    AppSettings& st = session_->Settings;
    st.ComPort = index;
    UseSerialPort(st);    // a port of the list is the serial port, whatever channel was chosen
    st.PortPath.clear();  // the person's choice replaces the port given for this run
    fileLine_.reset();
    Status->RefreshPortHints(st.PortDevices);
}

void TMainForm::SpeedComboChange(int index) {
    // An entry that yields 0 leaves the speed as it was.
    if (const int baud = TStatusStrip::SpeedOfEntry(index)) session_->Settings.ComSpeed = baud;
}

void TMainForm::UpdateAccessLevel() {
    QString text = QStringLiteral(" Уровень доступа: ");
    if (session_->AccessLevel > 0) text += QString::number(session_->AccessLevel);
    Status->AccessLabel->setText(text);
}

void TMainForm::N5Click() {
    PasswordDlg->Prepare(QStringLiteral("Введите пароль счетчика"));
    // Level and password change together, and only once the text has been converted. Cancelling,
    // even after a refused entry, leaves the earlier pair in force.
    while (PasswordDlg->exec() == QDialog::Accepted) {
        Password8 password{};
        if (!PasswordFromText(PasswordDlg->PasswordText().toStdString(), password)) {
            // A character a password byte cannot hold: say so and let the person type again.
            ui_->ShowError(PasswordCharsetMessage);
            PasswordDlg->Prepare(QStringLiteral("Введите пароль счетчика"));
            continue;
        }
        session_->AccessLevel = PasswordDlg->Level();
        session_->Password = password;
        UpdateAccessLevel();
        return;
    }
}

void TMainForm::N3Click() { AboutDlg->exec(); }

void TMainForm::N4Click() { close(); }

void TMainForm::N11Click() {
    // Cancelling either dialog, the options or the file name, writes nothing.
    if (SaveTextDlg->exec() != QDialog::Accepted) return;
    const QString file = ChooseFile({FileDialogRequest::Save, QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*.*)"),
                                     QStringLiteral("txt"), QString::fromStdString(session_->Files.MainPath),
                                     QStringLiteral("SaveDialog1")});
    if (file.isEmpty()) return;
    // The pages are not redrawn: they show what the read-out stored at their next refresh.
    SaveTextReport(*session_, SaveTextDlg->Options(), file.toStdString());
}

// Unlike exec, QDialog::open returns at once, so this command is over while the dialog is still on
// the screen.
void TMainForm::BatchClick() { BatchDlg->open(); }

void TMainForm::closeEvent(QCloseEvent* event) {
    // The port belongs to the running operation until it ends.
    if (session_->Link.IsOpen() || !isEnabled()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose() {
    if (closed_) return;
    closed_ = true;
    session_->Link.Stop();
    CloseServiceWindows();
    // Settings that were never read are not written over the file.
    if (FirstRun) return;
    AppSettings saved = session_->Settings;
    if (fileLine_) {
        saved.ComPort = fileLine_->ComPort;
        saved.PortPath = fileLine_->PortPath;
        saved.Channel = fileLine_->Channel;
    }
    const bool runMeterKept = saved.MainMode == AddressingMode::SerialNumber && saved.MainSerialNumber == runMeter_;
    if (runMeterApplied_ && runMeterKept) saved.MainMode = AddressingMode::Discovered;
    SaveIni(session_->Files.IniName, saved);
}

}  // namespace lumenor
