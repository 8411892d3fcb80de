// Pictures of every page and of the shell's dialogs in the build folder, for checking the look by
// eye; and a check that no caption on a page is cut short by its widget.
#include <QAbstractButton>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <cmath>

#include "MainFormFixture.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/BoxPlacement.h"
#include "dialogs/PasswordDlg.h"
#include "dialogs/WaitDialog.h"
#include "pages/Page1Techno.h"
#include "gui/TestOutput.h"

namespace lumenor::test {
namespace {

// Opens the window and its dialogs on simulated data, saves pictures of them and measures what can
// be checked without an eye: clipped captions, contrast, and the placement of dialogs and boxes.
// The helpers work on grabbed images: Background finds the commonest colour of an area, Ink the
// pixel furthest from it in luminance, and TextContrast turns the two into a ratio. A page is made
// current and its events are processed before it is grabbed, so that its layout is final. The
// placement rule itself is also tested on plain rectangles without a window.
QString OutputFile(const QString& name) { return TestOutputFile(name); }

// Captions whose widget is narrower or lower than the text needs.
std::string ClippedCaptions(QWidget& page) {
    QStringList clipped;
    auto check = [&](QWidget* w, const QString& text) {
        // Visibility is asked relative to the page, so a control hidden on purpose is skipped even
        // though its text may not fit.
        if (!w->isVisibleTo(&page) || text.isEmpty()) return;
        // The width has to satisfy the larger of the two hints, while the height is held only to
        // the minimum hint: a caption may be lower than its preferred size but not narrower.
        const QSize need = w->minimumSizeHint().expandedTo(w->sizeHint());
        if (w->width() < need.width() || w->height() < w->minimumSizeHint().height())
            clipped << QStringLiteral("%1 \"%2\" %3x%4 < %5x%6")
                           .arg(w->objectName(), text)
                           .arg(w->width())
                           .arg(w->height())
                           .arg(need.width())
                           .arg(w->minimumSizeHint().height());
    };
    // A label with word wrap may be narrower than its text on one line, so its width hint proves
    // nothing.
    for (QLabel* label : page.findChildren<QLabel*>())
        if (!label->wordWrap()) check(label, label->text());
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) check(button, button->text());
    // An empty result means that every checked caption fits. Otherwise each line names the widget,
    // its text, its size and the size needed.
    return clipped.join("\n").toStdString();
}

// Relative luminance of a colour on the screen.
double Luminance(QRgb c) {
    // Undoes the screen's gamma: a channel of 0 to 255 is scaled to 0 to 1 and made linear, with a
    // straight piece near black. A channel of 128 becomes about 0.216, not 0.5.
    auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white 1. Green counts most, as the eye is most
    // sensitive to it.
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The colour most pixels of the area have, taken as its background.
QRgb Background(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    // QRect's bottom and right are the last row and column inside it, hence <= in both loops. The
    // area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    // Zero cannot be a key, since every counted colour has its alpha bits set. Its count is
    // therefore 0, and the first colour met replaces it. An empty area returns 0.
    QRgb best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(best)) best = it.key();
    return best;
}

// The drawn pixel that stands out most from the background: the core of a glyph.
QRgb Ink(const QImage& image, const QRect& area) {
    const double back = Luminance(Background(image, area));
    // Starting from the background makes an area of one colour return that colour, which
    // TextContrast then reports as 1.
    QRgb ink = Background(image, area);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::abs(Luminance(image.pixel(x, y)) - back) > std::abs(Luminance(ink) - back)) ink = image.pixel(x, y);
    return ink;
}

// Contrast ratio of the text drawn in the area against its background, 1 (none) to 21.
double TextContrast(const QImage& image, const QRect& area) {
    const double a = Luminance(Ink(image, area)), b = Luminance(Background(image, area));
    // Ordering the two values makes the ratio the same for light text on dark and dark on light.
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette DarkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), disabled(128, 128, 128);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, disabled);
    // Has to come after the calls above: setColor without a group sets the role for all groups,
    // the disabled one included, and would overwrite these.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

// The application's palette for one test.
class PaletteScope {
public:
    // The old palette is copied in the initializer, before the body replaces it.
    explicit PaletteScope(const QPalette& palette) : saved_(QApplication::palette()) { QApplication::setPalette(palette); }
    // Runs also when a failed ASSERT leaves the test early, so the dark colours do not spread to
    // later tests.
    ~PaletteScope() { QApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

// Converted to opaque 32-bit pixels, so colours from different widgets compare alike.
QImage Shot(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

class WindowScreenshotTest : public MainFormFixture {};

TEST_F(WindowScreenshotTest, EveryPageFitsTheWindow) {
    Open();
    Click("ReadBtn3");
    form->PageControl->setCurrentIndex(3);
    Click("ReadBtn4");
    // The tariff page shows the meter's schedule: its holidays and two zones a day.
    form->PageControl->setCurrentIndex(4);
    Click("ReadBtn5");
    // The pictures are only worth checking with the pages filled, so a failed read stops the test
    // here.
    ASSERT_TRUE(boxes.empty());
    for (int i = 0; i < form->PageControl->count(); ++i) {
        // Each page is made current and given its pending events before it is measured, since a
        // page that was not shown yet may not have its final size.
        form->PageControl->setCurrentIndex(i);
        QApplication::processEvents();
        ASSERT_TRUE(form->grab().save(OutputFile(QStringLiteral("window-page%1.png").arg(i + 1))));
        QWidget& page = *form->PageControl->widget(i);
        // An empty string is expected, so a failure prints the list of clipped captions.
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
            // The 8 pixels leave room for the cell's margins beside the text. Without them a text
            // could pass and still be shortened when drawn.
            EXPECT_LE(fm.horizontalAdvance(text) + 8, grid->columnWidth(c)) << text.toStdString();
        }
    EXPECT_LE(grid->width(), form->PageControl->widget(3)->width());
}

// A dark desktop theme: every text of the readings grid and of the pages' fields stands out from
// the background it is drawn on.
TEST_F(WindowScreenshotTest, DarkThemeKeepsThePagesTextsReadable) {
    // Set before Open, so the window is built under the dark palette, as it would be on a dark
    // desktop.
    PaletteScope dark(DarkPalette());
    Open();
    form->GetSession().Settings.MainMode = AddressingMode::SerialNumber;  // the serial number's field active, the other off
    form->GetSession().Settings.MainSerialNumber = 3141592;
    // Carries the mode and number just put into the settings over to the page, so it has to follow
    // them.
    form->Page1->SetMainMode();
    form->PageControl->setCurrentIndex(3);
    Click("ReadBtn4");
    ASSERT_TRUE(boxes.empty());
    // Low enough for greyed text: the disabled grey 128 on the window's 53 gives about 3.1, while
    // the normal 230 on 53 gives about 9.8.
    constexpr double Readable = 3.0;
    for (int index : {0, 3}) {
        form->PageControl->setCurrentIndex(index);
        QApplication::processEvents();
        ASSERT_TRUE(form->grab().save(OutputFile(QStringLiteral("window-dark-page%1.png").arg(index + 1))));
        QWidget& page = *form->PageControl->widget(index);
        int checked = 0;
        for (QLineEdit* edit : page.findChildren<QLineEdit*>()) {
            // An empty field has no ink to measure and would give a contrast of 1.
            if (!edit->isVisibleTo(&page) || edit->text().isEmpty()) continue;
            // Three pixels are cut off each side, so that the field's frame is not taken for its
            // text.
            EXPECT_GE(TextContrast(Shot(*edit), edit->rect().adjusted(3, 3, -3, -3)), Readable)
                << edit->objectName().toStdString();
            ++checked;
        }
        if (auto* grid = page.findChild<QTableWidget*>("StringGrid4")) {
            // The viewport is grabbed rather than the grid, because visualItemRect gives viewport
            // coordinates. A shot of the whole grid would be shifted by its frame and headers.
            const QImage shot = Shot(*grid->viewport());
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c) {
                    QTableWidgetItem* item = grid->item(r, c);
                    if (item->text().isEmpty()) continue;
                    // One pixel less on each side leaves out the grid lines. The intersection
                    // drops what is scrolled out of the shot, and a cell wholly outside is
                    // skipped.
                    const QRect cell = grid->visualItemRect(item).adjusted(1, 1, -1, -1) & shot.rect();
                    if (cell.isEmpty()) continue;
                    EXPECT_GE(TextContrast(shot, cell), Readable) << item->text().toStdString();
                    ++checked;
                }
        }
        // Keeps the test from passing because every field and cell was skipped.
        EXPECT_GT(checked, 0) << "page " << index + 1;
    }
}

// While an operation has the window disabled, the page tabs' captions show disabled too.
TEST_F(WindowScreenshotTest, TabCaptionsGreyWithTheDisabledWindow) {
    Open(false);
    QTabBar* tabs = form->PageControl->tabBar();
    const QPalette& p = tabs->palette();
    const QColor on = p.color(QPalette::Active, QPalette::WindowText), off = p.color(QPalette::Disabled, QPalette::WindowText);
    // With equal colours the comparison of distances below could not tell the two states apart.
    ASSERT_NE(on, off);
    // Sum of the differences of the three channels. Smoothed glyph edges rarely reach the exact
    // palette colour, so the test asks which colour is nearer.
    auto distance = [](QRgb a, const QColor& b) {
        return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
    };
    for (bool enabled : {true, false}) {
        form->setEnabled(enabled);
        // Four pixels are trimmed so that the tab's border does not count as ink.
        const QRgb ink = Ink(Shot(*tabs), tabs->tabRect(0).adjusted(4, 4, -4, -4));
        // The ink has to be nearer to the disabled colour exactly when the window is disabled, so
        // both directions are checked.
        EXPECT_EQ(distance(ink, off) < distance(ink, on), !enabled) << (enabled ? "enabled" : "disabled");
    }
}

TEST(BoxPlacement, BoxGoesUnderTheWaitDialogAboveItOrAsNearAsTheScreenAllows) {
    const QRect screen(0, 0, 800, 600);
    const QSize box(300, 120);
    struct Case {
        QRect Wait;
        QPoint Expected;
        const char* Why;
    };
    // The gap is 8 pixels: in the first row y = 200 + 130 + 8 = 338, in the second y = 400 - 120 -
    // 8 = 272. In the third, below ends at 678 and above starts at -28, so y is held to 600 - 120
    // = 480. In the fourth, centring gives x = -100 + (200 - 300) / 2 = -150, held to 0; in the
    // fifth 650, held to 800 - 300 = 500.
    const Case cases[] = {
        {{250, 200, 300, 130}, {250, 338}, "room below: centred under it"},
        {{250, 400, 300, 130}, {250, 272}, "no room below: above it"},
        {{250, 100, 300, 450}, {250, 480}, "room on neither side: below, kept on the screen"},
        {{-100, 200, 200, 130}, {0, 338}, "kept inside the screen's left edge"},
        {{700, 200, 200, 130}, {500, 338}, "and its right edge"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceClearOf(c.Wait, box, screen), c.Expected) << c.Why;
}

// The wait dialog stays centred over the window whatever its step's length, and a box that opens
// during the operation leaves the step and the try in sight.
TEST_F(WindowScreenshotTest, WaitDialogStaysCentredAndBoxesLeaveItsTextsInSight) {
    Open(false);
    QApplication::processEvents();  // the window settles where it opens
    QtUserInterface ui(form.get());  // boxes as the window shows them, not recorded
    TWaitDialog& wait = ui.WaitDialog();
    // A short and a very long step, one after the other in the same dialog: it has to grow for the
    // second and be centred again.
    for (const char* step : {"Проверить счетчик...", "Считать показания счетчиков электроэнергии для пред. месяцев, "
                                                      "тарифы и сумма..."}) {
        ui.StartWaitDialog(step);
        ui.SetTryText("Попытка 2");
        QApplication::processEvents();
        EXPECT_EQ(wait.frameGeometry().center(), form->frameGeometry().center()) << step;
        EXPECT_GE(wait.Label1->width(), wait.Label1->sizeHint().width()) << step;
    }
    // Stays empty unless the timer finds a box, which the ASSERT after ShowError then reports.
    QRect boxFrame;
    // Queued before ShowError, which blocks until the box is closed. The frame has to be read
    // before that, and the close lets the call return.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        boxFrame = box->frameGeometry();
        box->close();
    });
    ui.ShowError("Ошибка команды \"Считать показания\"");
    ASSERT_FALSE(boxFrame.isEmpty()) << "a box was shown";
    for (QLabel* label : {wait.Label1, wait.Label2}) {
        // The label's rectangle is brought to screen coordinates, the ones frameGeometry uses for
        // a top-level box.
        const QRect onScreen(label->mapToGlobal(QPoint(0, 0)), label->size());
        EXPECT_FALSE(boxFrame.intersects(onScreen)) << label->text().toStdString();
    }
    ui.StopWaitDialog();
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

    // Sets the prompt before the dialog is shown, so that the picture and the caption check
    // include it.
    form->PasswordDlg->Prepare("Введите пароль счетчика");
    form->PasswordDlg->show();
    ASSERT_TRUE(form->PasswordDlg->grab().save(OutputFile("window-password-dialog.png")));
    EXPECT_EQ(ClippedCaptions(*form->PasswordDlg), "");
    form->PasswordDlg->hide();

    // Opened with show, which returns at once, so the test can grab the dialog and hide it without
    // a timer.
    form->AboutDlg->show();
    ASSERT_TRUE(form->AboutDlg->grab().save(OutputFile("window-about-dialog.png")));
    EXPECT_EQ(form->AboutDlg->windowTitle(), "О программе");
    form->AboutDlg->hide();
}

}  // namespace
}  // namespace lumenor::test
