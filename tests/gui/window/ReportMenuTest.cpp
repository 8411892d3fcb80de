// "Сохранить как текст" from the menu: the dialog, the save dialog, the read-out and its box.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "MainFormFixture.h"
#include "dialogs/WaitDialog.h"
#include "dialogs/SaveTextDlg.h"

namespace lumenor::test {
namespace {

class ReportMenuTest : public MainFormFixture {
protected:
    // Answers the next modal dialog of type Dialog once it runs.
    template <typename Dialog>
    void Answer(std::function<void(Dialog&)> act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    }
};

TEST_F(ReportMenuTest, DialogThenFileThenReadOut) {
    Open();
    ASSERT_TRUE(form->Menu.SaveText->isEnabled());
    const std::string file = dir.File("meter.txt");
    Answer<TSaveTextDlg>([&](TSaveTextDlg& d) {
        d.CB1->setChecked(false);
        d.CB2->setChecked(false);
        Answer<QFileDialog>([&](QFileDialog& f) {
            EXPECT_EQ(f.objectName(), "SaveDialog1");
            EXPECT_EQ(f.defaultSuffix(), "txt");
            EXPECT_EQ(f.nameFilters(), (QStringList{"Текстовые файлы (*.txt)", "Все файлы (*.*)"}));
            EXPECT_EQ(f.directory().absolutePath(), QString::fromStdString(dir.Path().string()));
            f.selectFile(QString::fromStdString(dir.File("meter")));
            static_cast<QDialog&>(f).accept();  // as the save button does
        });
        d.OKBtn->click();
    });
    form->Menu.SaveText->trigger();

    EXPECT_EQ(boxes, std::vector<std::string>{"Файл отчета успешно сохранен."});
    EXPECT_EQ(ReadFile(file).rfind("\xC8", 0), 0u) << "the report, in code page 1251, with its default suffix";
}

// A log that cannot be written (its folder gone), or one refused before anything is sent (a device
// at its name): the read-out and a page's read each end with one clear box, the port closed and the
// window enabled again, and no report file.
TEST_F(ReportMenuTest, LogThatCannotBeWrittenEndsTheOperationWithOneBox) {
    Open();
    const struct {
        std::string log;
        std::string box;
    } cases[] = {
        {dir.File("gone/lumenor.log"), "Ошибка: Ошибка записи файла журнала " + dir.File("gone/lumenor.log") + ": "},
        {"/dev/full", "Файл журнала /dev/full не открыт: это не обычный файл"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        boxes.clear();
        form->GetSession().Link.SetLogName(c.log);
        const std::string file = dir.File("meter.txt");
        Answer<TSaveTextDlg>([&](TSaveTextDlg& d) {
            Answer<QFileDialog>([&](QFileDialog& f) {
                f.selectFile(QString::fromStdString(file));
                static_cast<QDialog&>(f).accept();
            });
            d.OKBtn->click();
        });
        form->Menu.SaveText->trigger();
        Click("ReadBtn3");

        ASSERT_EQ(boxes.size(), 2u);
        for (const std::string& box : boxes) EXPECT_EQ(box.rfind(c.box, 0), 0u) << box;
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(form->isEnabled());
        EXPECT_FALSE(form->Ui().WaitDialog().isVisible());
        EXPECT_FALSE(form->GetSession().Link.IsOpen());
        EXPECT_FALSE(form->GetSession().Settings.Starting);
    }
}

TEST_F(ReportMenuTest, CancelledDialogSendsNothing) {
    Open();
    Answer<TSaveTextDlg>([](TSaveTextDlg& d) { d.CancelBtn->click(); });
    form->Menu.SaveText->trigger();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(RequestCodes().empty());
}

}  // namespace
}  // namespace lumenor::test
