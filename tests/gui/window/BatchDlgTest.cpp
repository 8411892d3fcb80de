// "Сервис" / "Опрос счетчиков...": a round over a simulated line of three meters, the table it
// fills, the CSV files it saves, "Прервать", and lists refused before anything is sent.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <filesystem>

#include "MainFormFixture.h"
#include "dialogs/BatchDlg.h"
#include "dialogs/WaitDialog.h"
#include "gui/TestOutput.h"
#include "meter/Password.h"

namespace lumenor::test {
namespace {

// Shared steps for the tests below: open the dialog on the simulated line, start a round, then
// read the table or a saved file. The window and the dialog's buttons are driven as a user would,
// while boxes and file choices are caught by the fixture, so nothing waits for an answer.
class BatchDlgTest : public MainFormFixture {
protected:
    // The window on a line of three meters (3141592 ... 3141594) and the dialog opened from the menu.
    TBatchDlg& OpenDialog() {
        Open(true, 3);
        Session& s = form->GetSession();
        // One try and a small timeout keep the wait short for a number that no meter answers, such
        // as 9999.
        s.Settings.MaxTries = 1;
        s.Settings.MaxTimeout = 300;
        form->Menu.Batch->trigger();
        EXPECT_TRUE(form->BatchDlg->isVisible());
        return *form->BatchDlg;
    }
    // The click returns only when the round is over or the list was refused, so callers can check
    // the table straight away. Anything to be seen during the round must be hooked up before this
    // call.
    void Start(TBatchDlg& d, const char* list) {
        d.SerialsEdit->setPlainText(QString::fromUtf8(list));
        QTest::mouseClick(d.StartBtn, Qt::LeftButton);
    }
    // Each row must already have an item in the column, since item() gives null for a cell that
    // was never filled.
    std::vector<std::string> Column(const TBatchDlg& d, int column) const {
        std::vector<std::string> texts;
        for (int r = 0; r < d.ResultTable->rowCount(); ++r)
            texts.push_back(d.ResultTable->item(r, column)->text().toStdString());
        return texts;
    }
    // Saves the table as CSV in the form named by filter and reads the file back.
    std::string SaveCsv(TBatchDlg& d, const QString& filter, const std::string& name) {
        const std::string file = dir.File(name);
        // ChooseFile takes the place of the file dialog. Both filters end in .csv, so the file
        // name cannot tell the forms apart and the choice goes back through ChosenFilter.
        form->ChooseFile = [&](const FileDialogRequest& r) {
            EXPECT_EQ(r.Filter, "CSV (*.csv);;CSV для Excel (*.csv)");
            if (r.ChosenFilter) *r.ChosenFilter = filter;
            return QString::fromStdString(file);
        };
        d.SaveCsvBtn->click();
        return ReadFile(file);
    }
};

// Splits at each '\n'. A final newline adds no empty line, so "a\nb\n" gives two lines, and a last
// line without one is still kept. A file with a header and four meters therefore gives five.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Four entries, the second no meter of the line: three rows read, one failed, in list order; the
// window disabled and the dialog's "Прервать" usable while it runs; and both CSV forms. Both files
// hold the four rows: the failed meter's with its status and empty values.
TEST_F(BatchDlgTest, RoundOverThreeMetersAndOneMissingFillsTheTableAndSavesBothCsvForms) {
    TBatchDlg& d = OpenDialog();
    std::vector<bool> windowEnabled, stopEnabled;
    // Start returns after the round, so the states during it are sampled from the progress signal.
    // One sample for each list entry is expected, the failed one included.
    QObject::connect(d.ProgressBar, &QProgressBar::valueChanged, [&] {
        windowEnabled.push_back(form->isEnabled());
        stopEnabled.push_back(d.StopBtn->isEnabled());
    });
    Start(d, "3141592\n9999\n3141593\n3141594\n");

    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"3141592", "9999", "3141593", "3141594"}));
    EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"Считан", "Нет ответа", "Считан", "Считан"}));
    // Column 0 repeats the list as typed, while this column holds what the meter itself reported.
    // It is therefore empty for 9999, which never answered.
    EXPECT_EQ(Column(d, 2), (std::vector<std::string>{"3141592", "", "3141593", "3141594"}))
        << "the meters' own numbers";
    EXPECT_EQ(d.ResultTable->horizontalHeaderItem(2)->text(), "Серийный номер");
    EXPECT_NE(d.ResultTable->item(1, 1)->toolTip().indexOf("Ошибка команды"), -1) << "the muted box, kept for the row";
    EXPECT_TRUE(boxes.empty()) << "a missing meter raises no box: its row says it";
    EXPECT_EQ(windowEnabled, std::vector<bool>(4, false));
    EXPECT_EQ(stopEnabled, std::vector<bool>(4, true));
    EXPECT_TRUE(form->isEnabled());
    // The round must give the port back, even with a failed meter in the middle.
    EXPECT_FALSE(form->GetSession().Link.IsOpen());
    EXPECT_EQ(d.ProgressBar->value(), 4);
    EXPECT_TRUE(d.SaveCsvBtn->isEnabled());

    QDir().mkpath(TestOutputFile("."));
    EXPECT_TRUE(d.grab().save(TestOutputFile("BatchDlg.png")));

    const std::vector<std::string> plain = Lines(SaveCsv(d, "CSV (*.csv)", "round.csv"));
    ASSERT_EQ(plain.size(), 5u);
    // rfind with position 0 can match only at the very start, so comparing its result with 0 tests
    // for a prefix.
    EXPECT_EQ(plain[0].rfind("serial,status,serial_number,system_number,group_address,", 0), 0u) << plain[0];
    EXPECT_EQ(plain[1].rfind("3141592,Считан,3141592,25425792,258,2014-02-28,", 0), 0u) << plain[1];
    EXPECT_NE(plain[1].find(",10609.15,6120.77,"), std::string::npos) << plain[1];
    EXPECT_EQ(plain[2].rfind("9999,Нет ответа,,,,", 0), 0u) << plain[2];
    // An equal number of commas means that the failed row has as many columns as the header, so
    // its empty values do not shift the table.
    EXPECT_EQ(std::count(plain[2].begin(), plain[2].end(), ','), std::count(plain[0].begin(), plain[0].end(), ','));
    EXPECT_EQ(plain[4].rfind("3141594,Считан,3141594,", 0), 0u) << plain[4];

    const std::vector<std::string> sheet = Lines(SaveCsv(d, "CSV для Excel (*.csv)", "round-excel.csv"));
    ASSERT_EQ(sheet.size(), 5u);
    // The file for Excel starts with the UTF-8 byte order mark, by which Excel recognises the
    // encoding of the Cyrillic text. Fields are parted by semicolons because the comma is the
    // decimal mark here: 10609.15 becomes 10609,15.
    EXPECT_EQ(sheet[0].rfind("\xEF\xBB\xBFserial;status;serial_number;", 0), 0u) << sheet[0];
    EXPECT_NE(sheet[1].find(";10609,15;6120,77;"), std::string::npos) << sheet[1];
}

TEST_F(BatchDlgTest, PrervatAfterTheFirstMeterLeavesTheRestUntried) {
    TBatchDlg& d = OpenDialog();
    // The handler runs inside the round, while the click on StartBtn is still being handled. At
    // value 1 the first meter is done and the next can still be prevented; a click after Start
    // would come too late.
    QObject::connect(d.ProgressBar, &QProgressBar::valueChanged, [&](int value) {
        if (value == 1) QTest::mouseClick(d.StopBtn, Qt::LeftButton);
    });
    Start(d, "3141592, 3141593, 3141594");
    // Meters that were never tried get a status of their own, different from "Нет ответа" for one
    // that was asked in vain.
    EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"Считан", "Не опрошен", "Не опрошен"}));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(d.StartBtn->isEnabled());
    EXPECT_FALSE(d.StopBtn->isEnabled());
}

// A meter that keeps the round waiting is skipped, the round goes on; the meters not read are then
// tried again, each row replaced in place, and every row tells how long its meter took.
TEST_F(BatchDlgTest, ADeadMeterIsSkippedAndTheMetersNotReadAreTriedAgain) {
    TBatchDlg& d = OpenDialog();
    Session& s = form->GetSession();
    s.Settings.MaxTimeout = 30000;  // the missing meter would hold the round for half a minute
    QTimer watch;
    bool skipped = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!skipped && d.ProgressLabel->text().contains("9999") && form->Ui().WaitDialog().isVisible()) {
            skipped = true;
            QTest::mouseClick(d.SkipBtn, Qt::LeftButton);
        }
    });
    watch.start(5);
    Start(d, "3141592\n9999\n3141593\n");
    watch.stop();
    ASSERT_TRUE(skipped);
    EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"Считан", "Пропущен", "Считан"}));
    const int timeColumn = d.ResultTable->columnCount() - 1;
    EXPECT_EQ(d.ResultTable->horizontalHeaderItem(timeColumn)->text(), "Время опроса, с");
    const QRegularExpression seconds(QStringLiteral("^[0-9]+\\.[0-9]$"));
    for (const std::string& took : Column(d, timeColumn))
        EXPECT_TRUE(seconds.match(QString::fromStdString(took)).hasMatch()) << took;
    EXPECT_TRUE(d.RepeatBtn->isEnabled());
    EXPECT_FALSE(d.SkipBtn->isEnabled());

    s.Settings.MaxTimeout = 300;
    const std::size_t before = RequestCodes().size();
    QTest::mouseClick(d.RepeatBtn, Qt::LeftButton);
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"3141592", "9999", "3141593"}));
    EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"Считан", "Нет ответа", "Считан"}));
    EXPECT_GT(RequestCodes().size(), before) << "the skipped meter was asked again";
    EXPECT_EQ(d.ProgressLabel->text(), "Считано 0 из 1");
    EXPECT_TRUE(d.grab().save(TestOutputFile("BatchDlg-repeated.png")));
}

TEST_F(BatchDlgTest, InvalidListIsRefusedNamingTheEntryWithNothingSent) {
    TBatchDlg& d = OpenDialog();
    // A list on several lines is reported by line and a list on one line by position, so "3141592,
    // 0" names position 2. A repeated number names both places, and a list of nothing but blanks
    // counts as empty.
    const struct {
        const char* List;
        const char* Message;
    } cases[] = {
        {"3141592\n31415x3\n", "Список серийных номеров, строка 2: \"31415x3\" не серийный номер"},
        {"3141592, 0", "Список серийных номеров, позиция 2: \"0\" не серийный номер"},
        {"3141592\n3141592", "Список серийных номеров, строка 2: номер 3141592 повторяет строка 1"},
        {"  \n", "Список серийных номеров пуст"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.List);
        // The fixture gathers boxes across calls, so they are cleared to make the count of one
        // belong to this case alone.
        boxes.clear();
        Start(d, c.List);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind(c.Message, 0), 0u) << boxes[0];
        EXPECT_EQ(d.ResultTable->rowCount(), 0);
    }
    // The whole list is checked before the first request. Three of the cases begin with the valid
    // 3141592, and even that meter must not be asked.
    EXPECT_TRUE(RequestCodes().empty());
    EXPECT_FALSE(d.SaveCsvBtn->isEnabled()) << "no table to save";
}

// The list goes to a file one number a line and comes back from it; every control speaks its name.
TEST_F(BatchDlgTest, ListSavedAndLoadedAndEveryControlNamed) {
    TBatchDlg& d = OpenDialog();
    const std::string file = dir.File("meters.txt");
    // Saving and loading both ask through this hook, so both get the same file.
    form->ChooseFile = [&](const FileDialogRequest&) { return QString::fromStdString(file); };
    d.SerialsEdit->setPlainText("3141592, 3141594");
    d.SaveListBtn->click();
    EXPECT_EQ(ReadFile(file), "3141592\n3141594\n");
    // The field is emptied first, so the text checked below can only have come from the file.
    d.SerialsEdit->clear();
    d.LoadBtn->click();
    EXPECT_EQ(d.SerialsEdit->toPlainText(), "3141592\n3141594\n");
    EXPECT_TRUE(boxes.empty());

    for (QWidget* w : d.findChildren<QWidget*>()) {
        // Widgets that take no focus, hidden ones and the helpers Qt creates inside its own
        // controls, with names starting with "qt_", are passed over. What is left can be reached
        // by the user and needs a name.
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&d) || w->objectName().startsWith("qt_")) continue;
        EXPECT_FALSE(w->accessibleName().isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
}

// A line of the list may give the meter's own password: that meter is read with it, the others
// with the window's; a list with a password is saved for its owner alone and loads back whole.
TEST_F(BatchDlgTest, AMetersOwnPasswordReachesItAndItsListIsSavedOwnerOnly) {
    TBatchDlg& d = OpenDialog();
    Start(d, "3141592\twrong77 # not its password\n3141593\n");
    EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"Нет доступа", "Считан"}));
    EXPECT_EQ(form->GetSession().Password, DefaultMeterPassword());

    const std::string file = dir.File("meters.txt");
    form->ChooseFile = [&](const FileDialogRequest&) { return QString::fromStdString(file); };
    d.SaveListBtn->click();
    EXPECT_EQ(ReadFile(file), "3141592\twrong77\n3141593\n");
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all, perms::owner_read | perms::owner_write);
    d.SerialsEdit->clear();
    d.LoadBtn->click();
    EXPECT_EQ(d.SerialsEdit->toPlainText(), "3141592\twrong77\n3141593\n");
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace lumenor::test
