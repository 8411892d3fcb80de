// "Сервис" / "Монитор обмена" on a window talking to the simulated meter: the frames of a read in
// plain words as they happen, the counts, a time-out and its retry, pause, filter, copy and save.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>

#include "MainFormFixture.h"
#include "base/CsvWriter.h"
#include "core/monitor/MonitorFrames.h"
#include "gui/TestOutput.h"
#include "service/MonitorModel.h"
#include "service/MonitorWindow.h"

namespace lumenor::test {
namespace {

// Drives the exchange monitor from the main window and checks its rows, counters, clipboard text
// and saved files. Frames reach it in two ways: a real read started with a button click, or
// requests that the Send helper passes straight to the window's observer. Frames are buffered, so
// the tests call Flush before they look at new rows. The file dialog is replaced by a hook that
// returns the path in saveAs, which a test must set before it clicks the save button.
constexpr int AnswerLimitMs = 1000;  // roomy: the meter answers well within it on a busy machine too

// OpenMonitor must run first in a test: the other helpers work through the monitor pointer it
// fills in.
class MonitorWindowTest : public MainFormFixture {
protected:
    // The window on the meter, with the monitor opened from the menu.
    void OpenMonitor(bool withMeter = true) {
        Open(withMeter);
        Session& s = form->GetSession();
        // The same limit bounds the answer times checked after a read, so an answered request has
        // to show less than 1000 ms.
        s.Settings.MaxTimeout = AnswerLimitMs;
        form->Menu.MonitorItem->trigger();
        monitor = form->Monitor();
        ASSERT_NE(monitor, nullptr);
        // The hook reads saveAs when it is called, not when it is installed, so one test can save
        // under several names in turn.
        monitor->ChooseFile = [this](const FileDialogRequest& r) {
            dialogs.push_back(r);
            return QString::fromStdString(saveAs);
        };
    }
    // A fresh meter that stays silent at the first try of code.
    void RestartMeterSilentOnce(int code) {
        UseMeters(std::make_unique<sim::MemorySimulator>());
        meters->Meter().AddFault(static_cast<std::uint8_t>(code), 1, sim::Fault{sim::FaultKind::Silent});
    }
    const TMonitorModel& Model() const { return monitor->Model(); }
    // Finds the label by its object name, which has to exist in the window, since the result is
    // used directly.
    QString Counter(const char* name) const { return monitor->findChild<QLabel*>(name)->text(); }
    QString Cell(int row, int column) const { return Model().data(Model().index(row, column)).toString(); }
    // Requests as the program sends them, straight to the window's observer.
    void Send(std::uint8_t code, int times = 1) {
        // The bytes are built once, so repeated entries are identical requests with no answer
        // between them, all stamped with the same time.
        const Bytes request = Wire(KindSerial, 777, code, {});
        for (int i = 0; i < times; ++i) monitor->Observer().Logged({true, request, {}, 45000.5});
    }

    TMonitorWindow* monitor = nullptr;
    std::vector<FileDialogRequest> dialogs;
    std::string saveAs;
};

TEST_F(MonitorWindowTest, OpensOnceFromTheServiceMenuBesideTheMainWindow) {
    OpenMonitor(false);
    EXPECT_TRUE(monitor->isVisible());
    // A modal monitor would block the main window, and the buttons there have to stay usable while
    // it is open.
    EXPECT_FALSE(monitor->isModal());
    EXPECT_EQ(monitor->windowTitle(), "Монитор обмена");
    form->Menu.MonitorItem->trigger();
    EXPECT_EQ(form->Monitor(), monitor) << "one window; the item raises it";

    // The order here is the column order of the model, from 0 for the time to 7 for the bytes.
    const QStringList captions = {"Время", "Ответ, мс", "Направление", "Адрес",
                                  "Команда", "Данные",    "Состояние",   "Байты"};
    for (int c = 0; c < captions.size(); ++c) EXPECT_EQ(Model().headerData(c, Qt::Horizontal).toString(), captions[c]);
    for (QPushButton* button : monitor->findChildren<QPushButton*>())
        EXPECT_EQ(button->accessibleName(), button->text()) << button->objectName().toStdString();
    EXPECT_EQ(monitor->FilterEdit->placeholderText(), "Фильтр");
    EXPECT_EQ(monitor->FilterEdit->accessibleName(), "Фильтр");
    EXPECT_FALSE(monitor->List->accessibleName().isEmpty());

    // The monitor is still queried after this, so closing the main window has to hide it without
    // destroying it.
    form->close();
    EXPECT_FALSE(monitor->isVisible()) << "it goes with the main window";
}

// The frames show up while the read runs (the main window disabled, the monitor not), each answer
// with the time after its request; a silent first try becomes a time-out, marked late, and a retry.
TEST_F(MonitorWindowTest, ListsTheFramesOfAReadAsTheyHappenWithAnswerTimesAndCounts) {
    OpenMonitor();
    monitor->SetFlushInterval(0);  // a read on a pseudo-terminal may take less than the usual interval
    bool seenLive = false;
    QTimer watch;
    // The timer fires inside the event processing of the running read. All three conditions must
    // hold in the same tick, because a disabled main window is what shows that the read is still
    // going on; once seen, the result sticks.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        seenLive = seenLive || (!form->isEnabled() && monitor->isEnabled() && Model().rowCount() > 0);
    });
    watch.start(5);
    Click("ReadBtn3");
    watch.stop();
    // Brings in the rows still waiting, so that the count below is final.
    monitor->Flush();
    EXPECT_TRUE(seenLive) << "rows come in during the read, and the monitor stays usable";

    const std::vector<int> codes = RequestCodes();
    ASSERT_FALSE(codes.empty());
    ASSERT_EQ(Model().rowCount(), static_cast<int>(2 * codes.size())) << "a request and its answer each";
    for (int r = 0; r < Model().rowCount(); ++r) {
        SCOPED_TRACE(r);
        const bool answer = r % 2 == 1;
        EXPECT_EQ(Cell(r, TMonitorModel::DirectionColumn), answer ? "ответ" : "запрос");
        // Subtracting r % 2 gives the row of the request: answer row 5 is compared with row 4,
        // while a request row is compared with itself.
        EXPECT_EQ(Cell(r, TMonitorModel::TitleColumn), Cell(r - r % 2, TMonitorModel::TitleColumn));
        EXPECT_FALSE(Cell(r, TMonitorModel::TitleColumn).isEmpty());
        EXPECT_EQ(Cell(r, TMonitorModel::StatusColumn), "норма");
        EXPECT_EQ(Model().Row(r).AnswerMs.has_value(), answer);
        if (answer) {
            EXPECT_LT(*Model().Row(r).AnswerMs, AnswerLimitMs);
        }
        EXPECT_EQ(Cell(r, TMonitorModel::TimeColumn).size(), 12);
    }
    const QString n = QString::number(codes.size());
    EXPECT_EQ(Counter("RequestsLabel"), "Запросов: " + n);
    EXPECT_EQ(Counter("AnswersLabel"), "Ответов: " + n);
    EXPECT_EQ(Counter("TimeOutsLabel"), "Нет ответа: 0");

    // Silencing the first code of the previous read makes the very first request of the next one
    // fail, so its row lands exactly at index before.
    RestartMeterSilentOnce(codes.front());
    const int before = Model().rowCount();
    Click("ReadBtn3");
    monitor->Flush();
    // At least three new rows are needed: the silent request, its retry and one more, which is
    // selected further down. No answer row stands between the first two, so the retry is at before
    // + 1.
    ASSERT_GT(Model().rowCount(), before + 2);
    const MonitorRow& silent = Model().Row(before);
    const MonitorRow& retry = Model().Row(before + 1);
    EXPECT_TRUE(silent.Unanswered);
    EXPECT_EQ(Cell(before, TMonitorModel::StatusColumn), "нет ответа");
    EXPECT_EQ(Model().data(Model().index(before, 0), Qt::BackgroundRole).value<QColor>(), TMonitorModel::FailureBackground);
    EXPECT_TRUE(retry.Retry);
    EXPECT_EQ(Cell(before + 1, TMonitorModel::StatusColumn), "повтор");
    // The counters run on across reads: the first read left this one at 0, and the single silent
    // try adds 1.
    EXPECT_EQ(Counter("TimeOutsLabel"), "Нет ответа: 1");
    EXPECT_EQ(Counter("RetriesLabel"), "Повторов: 1");

    // Nothing is asserted about the picture; the events are processed first so that the scrolling
    // and the selection are drawn in it.
    monitor->List->scrollToBottom();
    monitor->List->selectRow(before + 2);
    QApplication::processEvents();
    monitor->grab().save(TestOutputFile("monitor-window.png"));

    monitor->close();
    // Taken after closing, so that only rows from the following read could change it. The model
    // can still be read while the window is closed.
    const int closedAt = Model().rowCount();
    Click("ReadBtn3");
    monitor->Flush();
    EXPECT_EQ(Model().rowCount(), closedAt) << "closed, it no longer listens";
}

TEST_F(MonitorWindowTest, FollowsTheNewestRowUnlessScrolledUp) {
    OpenMonitor(false);
    QScrollBar* bar = monitor->List->verticalScrollBar();
    Send(0x01, 300);
    monitor->Flush();
    // Without a scroll range the position checks would compare 0 with 0 and prove nothing; 300
    // rows overfill the list.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    bar->setValue(0);
    Send(0x01, 50);
    monitor->Flush();
    EXPECT_EQ(bar->value(), 0) << "the person reads older rows";
    // Returning to the bottom turns following on again, with no other action needed.
    bar->setValue(bar->maximum());
    Send(0x01, 50);
    monitor->Flush();
    EXPECT_EQ(bar->value(), bar->maximum());
}

// Paused, the rows are held back (the counts go on) and come in on resume; "Очистить" empties all.
TEST_F(MonitorWindowTest, PauseHoldsRowsBackAndClearEmptiesListAndCounts) {
    OpenMonitor(false);
    Send(0x01, 2);
    monitor->Flush();
    monitor->PauseBtn->click();
    ASSERT_TRUE(monitor->PauseBtn->isChecked());
    Send(0x02, 3);
    monitor->Flush();
    EXPECT_EQ(Model().rowCount(), 2);
    // The counter takes in the held frames at once: 2 shown and 3 held make 5, while the list
    // stays at 2 rows.
    EXPECT_EQ(Counter("RequestsLabel"), "Запросов: 5");
    monitor->PauseBtn->click();
    // Resuming brings in the held rows by itself, without another Flush.
    EXPECT_EQ(Model().rowCount(), 5);
    // Numbering carries on over the pause: the fifth row has number 4.
    EXPECT_EQ(Model().Number(4), 4u);

    monitor->ClearBtn->click();
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_EQ(Counter("RequestsLabel"), "Запросов: 0");
    EXPECT_EQ(Counter("RetriesLabel"), "Повторов: 0");
    // The same request as at the start of the test, which would look like a repeat if the monitor
    // still remembered the earlier ones.
    Send(0x01);
    monitor->Flush();
    EXPECT_EQ(Model().rowCount(), 1);
    EXPECT_FALSE(Model().Row(0).Retry) << "what came before the clearing is forgotten";
}

// Filter, copy and save work on the same rows: the copy as the lines the text file holds.
TEST_F(MonitorWindowTest, FilterCopyAndSaveTheRowsShown) {
    OpenMonitor();
    Click("ReadBtn3");
    monitor->Flush();
    ASSERT_GT(Model().rowCount(), 4);
    const QString title = Cell(2, TMonitorModel::TitleColumn);
    // Upper case shows that the filter ignores case; the rows found are then checked against the
    // title as it is written.
    monitor->FilterEdit->setText(title.toUpper());
    const MonitorRows shown = monitor->ShownRows();
    // A request and its answer share a title, so at least two rows must match.
    ASSERT_GE(shown.size(), 2u);
    for (const MonitorRow* row : shown) EXPECT_TRUE(QString::fromStdString(row->Frame.Title).contains(title));
    monitor->FilterEdit->setText("no such text");
    EXPECT_TRUE(monitor->ShownRows().empty());
    monitor->FilterEdit->clear();
    ASSERT_EQ(monitor->ShownRows().size(), static_cast<std::size_t>(Model().rowCount()));

    // Row 3 is selected before row 1, yet the copy is expected in list order. The second selection
    // has no Clear flag and therefore adds to the first.
    monitor->List->selectRow(3);
    monitor->List->selectionModel()->select(monitor->List->model()->index(1, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::string expected = TextLine(Model().Row(1)) + "\n" + TextLine(Model().Row(3)) + "\n";
    monitor->CopyBtn->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
    // Emptied so that the keyboard check can't pass on the text left by the button.
    QApplication::clipboard()->clear();
    monitor->List->setFocus();
    QTest::keyClick(monitor->List, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected) << "Ctrl+C copies whole rows";

    // With the filter set again, the files must hold just the rows shown, not the whole list.
    monitor->FilterEdit->setText(title);
    // The path is all that the hook returns, so its extension has to decide between CSV and plain
    // text.
    saveAs = dir.File("monitor.csv");
    monitor->SaveBtn->click();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Filter, "Текстовые файлы (*.txt);;Файлы CSV (*.csv)");
    std::string csv = CsvWriter::RowText(CsvHeader(), CsvStyle::Rfc4180);
    for (const MonitorRow* row : monitor->ShownRows()) csv += CsvWriter::RowText(RowCells(*row, RowFormat::Csv), CsvStyle::Rfc4180);
    EXPECT_EQ(ReadFile(saveAs), csv);
    // The expected text above comes from the program's own row functions; this literal header pins
    // the column names and their order independently.
    EXPECT_EQ(ReadFile(saveAs).rfind("time,direction,kind,address,code,title,fields,status,hex\n", 0), 0u);

    saveAs = dir.File("monitor.txt");
    monitor->SaveBtn->click();
    std::string text;
    for (const MonitorRow* row : monitor->ShownRows()) text += TextLine(*row) + "\n";
    EXPECT_EQ(ReadFile(saveAs), text);
    EXPECT_TRUE(boxes.empty());
}

// A link planted at the name is replaced, not followed; a folder there is left alone, with a box.
TEST_F(MonitorWindowTest, SaveNeitherFollowsALinkNorOverwritesAFolder) {
    OpenMonitor(false);
    Send(0x01);
    monitor->Flush();
    const std::string victim = dir.File("victim.txt");
    WriteFile(victim, "keep");
    saveAs = dir.File("planted.txt");
    // The link points to an existing file, so writing through it would change "keep".
    std::filesystem::create_symlink(victim, saveAs);
    monitor->SaveBtn->click();
    EXPECT_EQ(ReadFile(victim), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(saveAs));
    EXPECT_EQ(ReadFile(saveAs), TextLine(Model().Row(0)) + "\n");

    saveAs = dir.File("folder.csv");
    std::filesystem::create_directory(saveAs);
    monitor->SaveBtn->click();
    ASSERT_EQ(boxes.size(), 1u);
    // Only the start is compared, because the reason after the colon comes from the system.
    EXPECT_EQ(boxes[0].rfind("Не удалось записать файл \"" + saveAs + "\": ", 0), 0u) << boxes[0];
    EXPECT_TRUE(std::filesystem::is_directory(saveAs));
}

}  // namespace
}  // namespace lumenor::test
