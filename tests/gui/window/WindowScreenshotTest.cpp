// Pictures of every page and of the shell's dialogs in the build folder, for checking the look by
// eye; and a check that no caption on a page is cut short by its widget.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>

#include "MainFormFixture.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/PasswordDlg.h"
#include "dialogs/WaitDialog.h"

namespace lumenor::test {
namespace {

QString OutputFile(const QString& name) { return QStringLiteral(LUMENOR_TEST_OUTPUT_DIR) + "/" + name; }

// Captions whose widget is narrower or lower than the text needs.
std::string ClippedCaptions(QWidget& page) {
    QStringList clipped;
    auto check = [&](QWidget* w, const QString& text) {
        if (!w->isVisibleTo(&page) || text.isEmpty()) return;
        const QSize need = w->minimumSizeHint().expandedTo(w->sizeHint());
        if (w->width() < need.width() || w->height() < w->minimumSizeHint().height())
            clipped << QStringLiteral("%1 \"%2\" %3x%4 < %5x%6")
                           .arg(w->objectName(), text)
                           .arg(w->width())
                           .arg(w->height())
                           .arg(need.width())
                           .arg(w->minimumSizeHint().height());
    };
    for (QLabel* label : page.findChildren<QLabel*>())
        if (!label->wordWrap()) check(label, label->text());
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) check(button, button->text());
    return clipped.join("\n").toStdString();
}

class WindowScreenshotTest : public MainFormFixture {};

TEST_F(WindowScreenshotTest, EveryPageFitsTheWindow) {
    Open();
    Click("ReadBtn3");
    form->PageControl->setCurrentIndex(3);
    Click("ReadBtn4");
    // The tariff page shows the meter's schedule: its holidays and two zones a day.
    form->PageControl->setCurrentIndex(4);
    Click("ReadBtn5");
    ASSERT_TRUE(boxes.empty());
    for (int i = 0; i < form->PageControl->count(); ++i) {
        form->PageControl->setCurrentIndex(i);
        QApplication::processEvents();
        ASSERT_TRUE(form->grab().save(OutputFile(QStringLiteral("window-page%1.png").arg(i + 1))));
        QWidget& page = *form->PageControl->widget(i);
        EXPECT_EQ(ClippedCaptions(page), "") << form->PageControl->tabText(i).toStdString();
        // The page's content fits the page: nothing reaches past its edges.
        EXPECT_GE(page.height(), page.minimumSizeHint().height()) << form->PageControl->tabText(i).toStdString();
        EXPECT_GE(page.width(), page.minimumSizeHint().width()) << form->PageControl->tabText(i).toStdString();
    }
}

TEST_F(WindowScreenshotTest, ReadingsGridShowsWholeTexts) {
    Open();
    form->PageControl->setCurrentIndex(3);
    Click("ReadBtn4");
    auto* grid = form->findChild<QTableWidget*>("StringGrid4");
    const QFontMetrics fm = grid->fontMetrics();
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QString text = grid->item(r, c)->text();
            EXPECT_LE(fm.horizontalAdvance(text) + 8, grid->columnWidth(c)) << text.toStdString();
        }
    EXPECT_LE(grid->width(), form->PageControl->widget(3)->width());
}

TEST_F(WindowScreenshotTest, Dialogs) {
    Open(false);
    TWaitDialog& wait = form->Ui().WaitDialog();
    form->Ui().StartWaitDialog("Считать метрологические константы счетчика...");
    form->Ui().SetTryText("Попытка 3");
    form->Ui().SetProgress(40);
    ASSERT_TRUE(wait.grab().save(OutputFile("window-wait-dialog.png")));
    EXPECT_EQ(wait.windowTitle(), "Сообщение");
    EXPECT_EQ(ClippedCaptions(wait), "");
    form->Ui().StopWaitDialog();

    form->PasswordDlg->Prepare("Введите пароль счетчика");
    form->PasswordDlg->show();
    ASSERT_TRUE(form->PasswordDlg->grab().save(OutputFile("window-password-dialog.png")));
    EXPECT_EQ(ClippedCaptions(*form->PasswordDlg), "");
    form->PasswordDlg->hide();

    form->AboutDlg->show();
    ASSERT_TRUE(form->AboutDlg->grab().save(OutputFile("window-about-dialog.png")));
    EXPECT_EQ(form->AboutDlg->windowTitle(), "О программе");
    form->AboutDlg->hide();
}

}  // namespace
}  // namespace lumenor::test
