// "Открыть шаблон" / "Сохранить шаблон" through the window: dialogs, the setup page's values and the
// schedule, and files that must change nothing.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <filesystem>
#include <new>

#include "MainFormFixture.h"
#include "pages/Page2Setup.h"
#include "tariff/TemplatePassword.h"

namespace lumenor::test {
namespace {

// Runs the template commands of the menu against files in the test's folder and checks the setup
// page, the schedule in the session's records and the boxes shown. The fixture replaces the
// window's file chooser, so a command gets its path from answer and its request is kept in
// requests. Values typed into the page or set in the records go out through a save and have to
// come back through an open. Files that are absent, foreign or too large must leave them as they
// were.
class TemplateMenuTest : public MainFormFixture {
protected:
    void SetUp() override {
        Open(false);
        // Installed after Open, since the form has to exist first. No real file dialog is shown,
        // so the commands run without anyone answering.
        form->ChooseFile = [this](const FileDialogRequest& r) {
            requests.push_back(r);
            return answer;
        };
    }
    TPage2Setup& SetupPage() { return *form->Page2; }

    std::vector<FileDialogRequest> requests;
    // An empty string stands for a cancelled dialog.
    QString answer;
};

TEST_F(TemplateMenuTest, SavedValuesComeBackIntoThePageAndSchedule) {
    TPage2Setup& page = SetupPage();
    page.Edit2_8->setText("4500");
    page.Edit2_10->setText("3");  // the penalty tariff, kept under "TimeOff"
    page.Edit2_11->setText("90");
    page.Edit2_17->setText("ab");
    page.Edit2_2->setText("123456");
    page.Combo2_1->setCurrentIndex(1);
    page.CB2[3]->setChecked(true);
    MeterRecords& r = *form->GetSession().Records;
    // The season count is set in the records directly, while the values above are typed into the
    // page: a save has to gather both.
    r.TariffList.SeasonCount = 5;

    answer = QString::fromStdString(dir.File("meter.dat"));
    form->Menu.SaveTemplate->trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Mode, FileDialogRequest::Save);
    EXPECT_EQ(requests[0].Filter, "Файлы шаблона (*.dat)");
    EXPECT_EQ(requests[0].DefaultSuffix, "dat");
    // The proposed folder ends with a slash.
    EXPECT_EQ(requests[0].Folder.toStdString(), dir.Path().string() + "/");
    const std::string text = ReadFile(dir.File("meter.dat"));
    // The two tariff keys are crossed: the 3 typed into Edit2_10 is written as TimeOff and the 90
    // from Edit2_11 as FineTarif. Relay_Mode4 belongs to CB2[3], as the keys count from one and
    // the array from zero.
    for (const std::string line : {"TimeOff=3\r\n", "FineTarif=90\r\n", "LimPwr=4500\r\n", "ComSpeed=1\r\n",
                                   "Relay_Mode4=1\r\n", "SystemNumber=123456\r\n", "SeasonCount=5\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The password is written encoded, not as typed.
    EXPECT_NE(text.find("Pass1=" + EncodeTemplatePassword("ab") + "\r\n"), std::string::npos);

    // Everything changed, then the file opened again through the hidden "Файл" entry.
    for (QLineEdit* e : {page.Edit2_8, page.Edit2_10, page.Edit2_11, page.Edit2_17, page.Edit2_2}) e->setText("7");
    page.CB2[3]->setChecked(false);
    page.Combo2_1->setCurrentIndex(2);
    r.TariffList.SeasonCount = 12;
    form->Menu.FileOpenTemplate->trigger();
    EXPECT_EQ(requests.back().Mode, FileDialogRequest::Open);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(r.TariffList.SeasonCount, 5);
    // The record's FineTarif gets the 3 that the file holds under TimeOff, so loading undoes the
    // crossing made by the save. Changing only one side would swap the two values.
    EXPECT_EQ(r.SetupData.FineTarif, 3);
    EXPECT_EQ(page.Edit2_8->text(), "4500");
    EXPECT_EQ(page.Edit2_10->text(), "3");
    EXPECT_EQ(page.Edit2_11->text(), "90");
    EXPECT_EQ(page.Edit2_2->text(), "123456");
    EXPECT_EQ(page.Combo2_1->currentIndex(), 1);
    EXPECT_TRUE(page.CB2[3]->isChecked());
    EXPECT_EQ(page.Edit2_17->text(), "ab");
    // Nothing was typed into Edit2_18: loading puts the password into both fields.
    EXPECT_EQ(page.Edit2_18->text(), "ab");
}

TEST_F(TemplateMenuTest, CancelMissingFileAndRefusedFileChangeNothing) {
    TPage2Setup& page = SetupPage();
    MeterRecords& r = *form->GetSession().Records;
    page.Edit2_8->setText("4500");
    page.Edit2_19->setText("keep");
    const int seasons = r.TariffList.SeasonCount;

    answer.clear();  // cancelled
    form->Menu.OpenTemplate->trigger();
    // A path without a file ends silently, like the cancel before it.
    form->mLoadTemplate(QString::fromStdString(dir.File("absent.dat")));
    EXPECT_TRUE(boxes.empty());

    WriteFile(dir.File("other.dat"), "[Version]\r\nCounter=OTHER\r\n[TariffList]\r\nSeasonCount=1\r\n");
    form->mLoadTemplate(QString::fromStdString(dir.File("other.dat")));
    // A file for another counter gives exactly one box.
    EXPECT_EQ(boxes, std::vector<std::string>{"Неверный файл шаблона"});

    // No primary block: only the schedule changes, the page keeps what was typed.
    WriteFile(dir.File("plain.dat"), "[Version]\r\nCounter=lumenor\r\n[Primary]\r\nValid=0\r\nLimPwr=1\r\n"
                                     "[TariffList]\r\nSeasonCount=2\r\nSMonth1=1\r\nSWeekCount1=0\r\nSSatCount1=0\r\n"
                                     "SSunCount1=0\r\nSMonth2=2\r\nSWeekCount2=0\r\nSSatCount2=0\r\nSSunCount2=0\r\n");
    // The counter's name is accepted in lower case here. Valid=0 switches the primary block off,
    // so its LimPwr=1 must not replace the 4500 on the page.
    form->mLoadTemplate(QString::fromStdString(dir.File("plain.dat")));
    EXPECT_EQ(boxes.size(), 1u);
    // The count before loading was not already 2, so the next check really shows that the schedule
    // was read.
    EXPECT_NE(seasons, 2);
    EXPECT_EQ(r.TariffList.SeasonCount, 2);
    EXPECT_EQ(page.Edit2_8->text(), "4500");
    EXPECT_EQ(page.Edit2_19->text(), "keep");
}

// A file far larger than any template ends in the one refusal box, changes nothing, and the window
// goes on: the next save works.
TEST_F(TemplateMenuTest, HugeFileIsRefusedAndTheWindowGoesOn) {
    MeterRecords& r = *form->GetSession().Records;
    const int seasons = r.TariffList.SeasonCount;
    const std::string huge = dir.File("huge.dat");
    // Blank lines: the content that once cost the most memory per byte.
    WriteFile(huge, "[Version]\r\nCounter=LUMENOR\r\n[TariffList]\r\nSeasonCount=1\r\n" +
                        std::string(std::size_t{16} << 20, '\n'));

    answer = QString::fromStdString(huge);
    form->Menu.OpenTemplate->trigger();
    EXPECT_EQ(boxes, std::vector<std::string>{"Неверный файл шаблона"});
    // The file starts with a valid header and SeasonCount=1, followed by 16 << 20 = 16777216 line
    // feeds. The unchanged count shows that nothing from the start was applied before the refusal.
    EXPECT_EQ(r.TariffList.SeasonCount, seasons);

    answer = QString::fromStdString(dir.File("after.dat"));
    form->Menu.SaveTemplate->trigger();
    // The one box is still the refusal: the save that follows adds none.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.File("after.dat")));
}

// Whatever a menu command throws ends in one box instead of reaching the event loop.
TEST_F(TemplateMenuTest, WhatACommandThrowsEndsInOneBox) {
    // Throws at the point where each command asks for its file, before any template is touched.
    form->ChooseFile = [](const FileDialogRequest&) -> QString { throw std::bad_alloc(); };
    // Both menus' entries are tried, because each action has to be guarded against exceptions.
    const std::vector<QAction*> commands = {form->Menu.OpenTemplate, form->Menu.FileOpenTemplate,
                                            form->Menu.SaveTemplate, form->Menu.FileSaveTemplate};
    for (QAction* command : commands) {
        SCOPED_TRACE(command->objectName().toStdString());
        // Emptied for each command, so the comparison below means one box per command and not one
        // in total.
        boxes.clear();
        command->trigger();
        EXPECT_EQ(boxes, std::vector<std::string>{"Ошибка: std::bad_alloc"});
        EXPECT_TRUE(form->isEnabled());
    }
}

}  // namespace
}  // namespace lumenor::test
