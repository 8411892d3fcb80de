// "Сервис" / "Канал связи...": the kinds and their fields, the checks of "Ввод", the status strip,
// the settings file, and the line the session's operations are given.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

#include "MainFormFixture.h"
#include "SimLine.h"
#include "TcpFront.h"
#include "app/ChannelChoice.h"
#include "dialogs/ChannelDlg.h"
#include "dialogs/WaitDialog.h"
#include "link/Socket.h"
#include "gui/TestOutput.h"
#include "window/StatusStrip.h"

namespace lumenor::test {
namespace {

class ChannelDlgTest : public MainFormFixture {
protected:
    // Goes through the menu action as a user would. Open must have run first, since it makes the
    // form. The dialog is the form's own, so a reference taken earlier shows the same dialog when
    // it is opened again.
    TChannelDlg& OpenDialog() {
        form->Menu.Channel->trigger();
        EXPECT_TRUE(form->ChannelDlg->isVisible());
        return *form->ChannelDlg;
    }
    // Chooses the kind, types the fields (in the order of the kind's table) and presses "Ввод".
    void Choose(ChannelKind kind, const std::vector<std::string>& texts) {
        // texts may be shorter than the kind's field list, and the fields left over keep what the
        // dialog put there, but it must not be longer, as it indexes that list. An empty string
        // does clear its field.
        TChannelDlg& dlg = OpenDialog();
        dlg.KindButton(kind)->click();
        const auto fields = FieldsOf(kind);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QLineEdit* edit = dlg.FieldEdit(kind, fields[i].Field);
            // The dialog opens filled with the channel in use, so without clearing, the typed text
            // would be added to the old value.
            edit->clear();
            QTest::keyClicks(edit, QString::fromStdString(texts[i]));
        }
        // A refused field leaves the dialog open with a box raised, so the caller has to check
        // boxes or the dialog's visibility.
        dlg.OkBtn->click();
    }
    QString StripText() const {
        QComboBox* combo = form->Status->ComCombo;
        // A channel that is not an entry of the strip's port list has no current index and is
        // shown as the combo's placeholder; a port of the list is the current entry.
        return combo->currentIndex() < 0 ? combo->placeholderText() : combo->currentText();
    }
};

TEST_F(ChannelDlgTest, OffersTheKindsWithTheirFieldsAndEveryControlSpeaksItsCaption) {
    Open(false);
    EXPECT_EQ(form->Menu.Channel->text(), "Канал связи...");
    TChannelDlg& dlg = OpenDialog();
    EXPECT_EQ(dlg.windowTitle(), "Канал связи");
    QStringList kinds;
    for (const ChannelKindInfo& info : ChannelKinds()) kinds << dlg.KindButton(info.Kind)->text();
    EXPECT_EQ(kinds, QStringList({"Последовательный порт", "TCP-шлюз", "RFC 2217", "Ожидать вызова модема",
                                  "Модем (дозвон)"}));
    EXPECT_TRUE(dlg.KindButton(ChannelKind::Serial)->isChecked()) << "no channel chosen: the serial port";

    const struct {
        ChannelKind kind;
        QStringList captions;
    } pages[] = {
        {ChannelKind::Tcp, {"Адрес шлюза:", "Порт TCP:", "Задержка канала:", "Время соединения:"}},
        {ChannelKind::Rfc2217, {"Адрес шлюза:", "Порт TCP:", "Задержка канала:", "Время соединения:"}},
        {ChannelKind::Listen, {"Адрес приема:", "Порт TCP:", "Задержка канала:", "Ожидание вызова:"}},
        {ChannelKind::Dial,
         {"Порт модема:", "Номер телефона:", "Строка инициализации:", "Задержка канала:", "Время соединения:"}},
    };
    for (const auto& page : pages) {
        dlg.KindButton(page.kind)->click();
        QStringList shown;
        for (QLabel* label : dlg.findChildren<QLabel*>())
            if (label->isVisibleTo(&dlg) && label->buddy()) {
                shown << label->text();
                // The accessible name is the caption without its colon: "Порт TCP" for the label
                // "Порт TCP:".
                EXPECT_EQ(label->buddy()->accessibleName() + ":", label->text());
                EXPECT_TRUE(label->buddy()->isVisibleTo(&dlg));
            }
        EXPECT_EQ(shown, page.captions) << InfoOf(page.kind).Key;
    }
    EXPECT_EQ(dlg.FieldEdit(ChannelKind::Tcp, ChannelField::Latency)->placeholderText(), "500")
        << "an empty field stands for the channel's default";
    EXPECT_EQ(dlg.FieldEdit(ChannelKind::Listen, ChannelField::Latency)->placeholderText(), "2000");
    EXPECT_EQ(dlg.FieldEdit(ChannelKind::Dial, ChannelField::ConnectTimeout)->placeholderText(), "60");
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        // A combo box sitting directly inside another combo box is not counted as a control of its
        // own.
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             (qobject_cast<QComboBox*>(w) && w->parentWidget() != nullptr &&
                              !qobject_cast<QComboBox*>(w->parentWidget()));
        if (control && w->focusPolicy() != Qt::NoFocus) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
    dlg.CancelBtn->click();
    EXPECT_FALSE(dlg.isVisible());
    // The kinds were clicked through above, so this also shows that choosing a kind stores nothing
    // until "Ввод".
    EXPECT_EQ(form->GetSession().Settings.PortPath, "") << "Отмена changes nothing";
}

TEST_F(ChannelDlgTest, ARefusedFieldTakesTheFocusAndNamesItsRuleAndTheDialogStays) {
    Open(false);
    // A widget gets the keyboard focus only in an active window, and the test below waits for that
    // focus.
    form->activateWindow();
    Choose(ChannelKind::Tcp, {"gw.local", "70000"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Ошибка диапазона значений поля \"Порт TCP\": от 1 до 65535");
    TChannelDlg& dlg = *form->ChannelDlg;
    EXPECT_TRUE(dlg.isVisible());
    QLineEdit* port = dlg.FieldEdit(ChannelKind::Tcp, ChannelField::Port);
    // Focus may arrive only after events are handled, so the test waits up to five seconds instead
    // of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return port->hasFocus(); }, 5000));
    // The refused text is selected, so the next key typed replaces it.
    EXPECT_EQ(port->selectedText(), "70000");
    // The address was valid but is not stored either: the fields are taken all together or not at
    // all.
    EXPECT_EQ(form->GetSession().Settings.PortPath, "");

    // The port still holds 70000, so two fields are now wrong and the box must name the one that
    // comes first in the table.
    dlg.FieldEdit(ChannelKind::Tcp, ChannelField::Host)->clear();
    dlg.OkBtn->click();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Введите значение поля \"Адрес шлюза\": имя узла, адрес IPv4 или IPv6") << "the first field first";
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.FieldEdit(ChannelKind::Tcp, ChannelField::Host)->hasFocus(); }, 5000));
}

// A gateway chosen in the dialog is the line of the next operation: page 3 is read from the
// simulator's TCP front over a real connection, and the line maker the link reaches gets the
// address and the channel's settings.
TEST_F(ChannelDlgTest, TheChosenGatewayIsTheLineOfTheNextOperationAndTheStripShowsIt) {
    Open();
    sim::SimLine line(std::vector<sim::SimState>{sim::DefaultState()});
    sim::TcpFront gateway(line, {});
    std::string error;
    // Port 0 lets the system pick a free port; the real number is then cut from the end of the
    // gateway's address, after its last colon.
    ASSERT_TRUE(gateway.Listen("127.0.0.1", 0, error)) << error;
    const std::string port = gateway.Address().substr(gateway.Address().rfind(':') + 1);
    std::atomic<bool> stop{false};
    // The gateway needs its own thread because the click on the read button returns only when the
    // exchange is over, and the window's thread cannot answer itself meanwhile. The stop flag is
    // atomic as both threads use it.
    std::thread serving([&] { gateway.ServeClients(stop); });
    const std::string address = "tcp://127.0.0.1:" + port;

    Choose(ChannelKind::Tcp, {"127.0.0.1", port, "800", "30"});
    EXPECT_FALSE(form->ChannelDlg->isVisible());
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    const AppSettings& st = form->GetSession().Settings;
    EXPECT_EQ(st.PortPath, address);
    EXPECT_EQ(st.Channel.LatencyMs, 800);
    EXPECT_EQ(st.Channel.ConnectTimeoutS, 30);
    EXPECT_EQ(StripText().toStdString(), address);
    EXPECT_EQ(form->Status->ComCombo->toolTip().toStdString(), "TCP-шлюз: " + address);
    EXPECT_EQ(form->Status->ComCombo->accessibleDescription().toStdString(), "TCP-шлюз: " + address);

    Click("ReadBtn3");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Find<QLineEdit>("Edit3_1")->text(), "3141592") << "page 3 read through the gateway";
    // The meters in memory could also give 3141592, so the gateway's own count proves that the
    // requests came through it.
    EXPECT_GT(gateway.RequestsHandled(), 0u);
    EXPECT_TRUE(form->grab().save(TestOutputFile("window-over-tcp.png")));
    // The flag must be set before the join, since the serving loop ends by it. From here on nobody
    // serves the gateway, and the second read relies on the line maker set below.
    stop = true;
    serving.join();

    std::optional<LineAddress> made;
    ChannelSettings given;
    auto maker = meters->LineMaker(address);
    // The wrapper notes the address and channel settings it is given, then passes the call on to
    // the simulated meters' maker, so the read still succeeds. It holds references to made, given
    // and maker, which must live as long as the link may call it.
    form->GetSession().Link.SetLineMaker([&](const LineAddress& a, const LineSettings& settings) {
        made = a;
        given = settings.Channel;
        return maker(a, settings);
    });
    // Emptied so that the number found at the end can only come from the second read.
    Find<QLineEdit>("Edit3_1")->clear();
    Click("ReadBtn3");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Stops the test if the maker was not called, because the lines below dereference made.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Kind, LineKind::Tcp);
    EXPECT_EQ(made->Host, "127.0.0.1");
    EXPECT_EQ(std::to_string(made->Port), port);
    EXPECT_EQ(given.LatencyMs, 800);
    EXPECT_EQ(given.ConnectTimeoutS, 30);
    EXPECT_EQ(Find<QLineEdit>("Edit3_1")->text(), "3141592");
}

// Waiting for a modem's call, the wait dialog says so, and its "Прервать" ends the wait at once:
// the port is not opened, and the box says why.
TEST_F(ChannelDlgTest, TheWaitForTheModemsCallIsShownAndEndsOnPrervat) {
    Open();
    SocketError error;
    // The listener is a temporary that lives only to the end of this statement; it serves to learn
    // a port number the system had free. The window then listens on that port itself.
    const std::string port = std::to_string(Socket::Listen("127.0.0.1", 0, error).LocalPort());
    // The empty third text leaves the latency at its default. A wait of 600 s is far longer than
    // the test should take, so it is the button that ends it.
    Choose(ChannelKind::Listen, {"127.0.0.1", port, "", "600"});
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    TWaitDialog& wait = form->Ui().WaitDialog();
    QString shown;
    QTimer watch;
    // The click on the read button below does not return while the window waits for the call, so
    // the dialog has to be watched and cancelled from a timer that fires during that wait.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The caption doubles as the flag that the button was already pressed: once it is noted,
        // later ticks do nothing.
        if (!wait.isVisible() || !shown.isEmpty()) return;
        shown = wait.Label1->text();
        QTest::mouseClick(wait.CancelBtn, Qt::LeftButton);
    });
    watch.start(5);
    Click("ReadBtn3");
    watch.stop();
    EXPECT_EQ(shown, "Ожидание вызова модема...");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Ошибка инициализации порта listen://127.0.0.1:" + port);
    EXPECT_NE(boxDetails[0].find("прервано"), std::string::npos) << boxDetails[0];
    EXPECT_FALSE(wait.isVisible());
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(ChannelDlgTest, APortOfTheStripsListReturnsToTheSerialPort) {
    Open(false);
    // The modem's port is a combo box and not among the typed fields, so the first text is the
    // phone number and the second the initialization string.
    Choose(ChannelKind::Dial, {"84951234567", "ATZ"});
    // The modem's port comes from the dialog's own list: COM1 unless another was chosen.
    AppSettings& st = form->GetSession().Settings;
    EXPECT_EQ(st.Channel.DialNumber, "84951234567");
    EXPECT_EQ(st.Channel.ModemInit, "ATZ");
    EXPECT_EQ(StripText(), "COM1, дозвон 84951234567");

    TChannelDlg& dlg = OpenDialog();
    EXPECT_TRUE(dlg.KindButton(ChannelKind::Dial)->isChecked()) << "the dialog opens on the channel in use";
    EXPECT_EQ(dlg.FieldEdit(ChannelKind::Dial, ChannelField::Number)->text(), "84951234567");
    // This list starts at COM1, so index 3 is COM4.
    dlg.ModemPortCombo->setCurrentIndex(3);
    dlg.OkBtn->click();
    EXPECT_EQ(st.ComPort, 4);
    EXPECT_EQ(StripText(), "COM4, дозвон 84951234567");

    Choose(ChannelKind::Rfc2217, {"10.0.0.5", "2217"});
    EXPECT_EQ(StripText(), "rfc2217://10.0.0.5:2217");
    // Moving to another kind drops the phone number, so that it does not linger in the settings of
    // a channel that dials nothing.
    EXPECT_EQ(st.Channel.DialNumber, "");
    QComboBox* list = form->Status->ComCombo;
    // In the strip's list index 3 is COM3, one less than the same index gives in the dialog's
    // modem list.
    list->setCurrentIndex(3);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it itself.
    emit list->activated(3);
    EXPECT_EQ(st.PortPath, "");
    EXPECT_EQ(st.ComPort, 3);
    EXPECT_EQ(ChannelKindOf(st), ChannelKind::Serial);
    EXPECT_EQ(StripText(), "COM3");
    EXPECT_EQ(list->accessibleDescription(), "");
    EXPECT_TRUE(OpenDialog().KindButton(ChannelKind::Serial)->isChecked());
}

// The choice outlives the window in the settings file; a port given for one run is used without
// losing it.
TEST_F(ChannelDlgTest, TheSettingsFileKeepsTheChannelAcrossRuns) {
    Open(false);
    Choose(ChannelKind::Listen, {"", "5000", "", "300"});
    form->close();
    // The file is written on close. The fields left empty are saved as empty values rather than as
    // the defaults they stand for, and the lines end in CR LF.
    EXPECT_NE(ReadFile(IniFile()).find("[Channel]\r\nKind=listen\r\nHost=\r\nPort=5000\r\nLatency=\r\nWaitCall=300\r\n"),
              std::string::npos)
        << ReadFile(IniFile());

    // The old window must be gone before the new one opens, so that what the new one shows can
    // only come from the file.
    form.reset();
    Open(false);
    EXPECT_EQ(StripText(), "listen://:5000");
    EXPECT_EQ(form->GetSession().Settings.Channel.WaitCallS, 300);
    TChannelDlg& dlg = OpenDialog();
    EXPECT_TRUE(dlg.KindButton(ChannelKind::Listen)->isChecked());
    EXPECT_EQ(dlg.FieldEdit(ChannelKind::Listen, ChannelField::Port)->text(), "5000");
    EXPECT_EQ(dlg.FieldEdit(ChannelKind::Listen, ChannelField::WaitCall)->text(), "300");
    dlg.CancelBtn->click();
    form->close();

    // A run on the meters in memory reads them, and leaves the file's channel as it was.
    form.reset();
    Open();
    EXPECT_EQ(StripText(), QString::fromUtf8(MemoryPort));
    EXPECT_EQ(ChannelKindOf(form->GetSession().Settings), ChannelKind::Serial);
    Click("ReadBtn3");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Find<QLineEdit>("Edit3_1")->text(), "3141592");
    form->close();
    // This run used another port and also closed its window, yet the file must still name the
    // listening channel from the first run.
    EXPECT_NE(ReadFile(IniFile()).find("Kind=listen\r\nHost=\r\nPort=5000\r\n"), std::string::npos);
}

// Pictures of every page of the dialog in the build folder, for the eye; no caption is cut.
TEST_F(ChannelDlgTest, EveryKindsPageShowsWhole) {
    Open(false);
    TChannelDlg& dlg = OpenDialog();
    // Long values are set directly, without "Ввод", just to fill the pages for the pictures; the
    // dialog is cancelled afterwards.
    dlg.FieldEdit(ChannelKind::Tcp, ChannelField::Host)->setText("gateway-7.substation.example");
    dlg.FieldEdit(ChannelKind::Dial, ChannelField::Init)->setText("AT+CBST=71,0,1");
    for (const ChannelKindInfo& info : ChannelKinds()) {
        dlg.KindButton(info.Kind)->click();
        // The page just chosen gets its layout while events are handled; without this the picture
        // and the widths below could be those of the previous state.
        QApplication::processEvents();
        ASSERT_TRUE(dlg.grab().save(TestOutputFile(QStringLiteral("channel-%1.png").arg(info.Key))));
        for (QLabel* label : dlg.findChildren<QLabel*>())
            if (label->isVisibleTo(&dlg) && !label->wordWrap()) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        for (QAbstractButton* button : dlg.findChildren<QAbstractButton*>())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    dlg.CancelBtn->click();

    // The strip shows a long address whole.
    Choose(ChannelKind::Rfc2217, {"gateway-7.substation.example", "2217"});
    QApplication::processEvents();
    ASSERT_TRUE(form->grab().save(TestOutputFile(QStringLiteral("window-channel.png"))));
    QComboBox* list = form->Status->ComCombo;
    // The address is not an entry of the port list, so its text is the placeholder, and the combo
    // must have widened to fit it.
    EXPECT_GE(list->width(), list->fontMetrics().horizontalAdvance(list->placeholderText()) + 24);
}

}  // namespace
}  // namespace lumenor::test
