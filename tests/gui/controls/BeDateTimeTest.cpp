/*
 * Drives a TBeDateTime with simulated keys, clicks and focus changes and compares its shown text,
 * stored value, current field and number of OnChange calls. The fixture shows one active, focused
 * field holding 31.01.2014 and counts its signals in a shared counter, which tests set back to
 * zero where they count a later step. Tests about a dialog or about focus moving between widgets
 * build their own windows. Fields are numbered from 1 in mask order, so in a date mask 1 is the
 * day, 2 the month and 3 the year. Key events go to the focused field, so the window has to be
 * active first.
 */
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "WidgetSupport.h"
#include "controls/BeDateTime.h"

namespace lumenor {
namespace {

class DateField : public ::testing::Test {
protected:
    // The date is set before the handler is attached, and the counter is cleared once more after
    // the focus arrives, so each test starts from zero whatever showing the field signalled.
    void SetUp() override {
        field.resize(120, 24);
        field.SetDate(31, 1, 2014);
        field.OnChange = [this] { ++changes; };
        ASSERT_TRUE(ShowActive(field));
        field.setFocus();
        changes = 0;
    }

    // Takes digits only: Qt numbers its digit keys in sequence, so '7' becomes Key_0 + 7, while
    // another character would press an unrelated key.
    void Type(const char* digits) {
        for (const char* d = digits; *d; ++d) QTest::keyClick(&field, static_cast<Qt::Key>(Qt::Key_0 + (*d - '0')));
    }

    // The arrows stop at the first and last field, so an index outside 1 to FieldCount would loop
    // for ever. Moving also ends a number being typed.
    void GoToField(int index) {
        while (field.CurrentField() > index) QTest::keyClick(&field, Qt::Key_Left);
        while (field.CurrentField() < index) QTest::keyClick(&field, Qt::Key_Right);
    }

    std::string Shown() const { return field.Text().toStdString(); }

    TBeDateTime field;
    int changes = 0;
};

// A step wraps inside its own field and carries nothing over: January down gives December of the
// same year, and minute 0 down gives 59 with the hour unchanged. A day the new month lacks is cut,
// so 31 January up gives 28 February. The year goes from 9999 to 1900 upwards but stays at 1
// downwards.
TEST_F(DateField, StepsFieldsWithTheirWrapRules) {
    const struct {
        const char* mask;
        TDateTime start;
        int index;
        Qt::Key key;
        const char* expected;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    } steps[] = {
        {"dd.mm.yyyy", EncodeDate(2014, 1, 31), 2, Qt::Key_Up, "28.02.2014"},
        {"dd.mm.yyyy", EncodeDate(2014, 1, 31), 2, Qt::Key_Down, "31.12.2014"},
        {"dd.mm.yyyy", EncodeDate(2014, 1, 31), 1, Qt::Key_PageUp, "01.01.2014"},
        {"dd.mm.yyyy", EncodeDate(2016, 3, 1), 1, Qt::Key_PageDown, "31.03.2016"},
        {"dd.mm.yyyy", EncodeDate(2016, 2, 29), 1, Qt::Key_Plus, "01.02.2016", Qt::KeypadModifier},
        {"dd.mm.yyyy", EncodeDate(9999, 5, 1), 3, Qt::Key_Up, "01.05.1900"},
        {"dd.mm.yyyy", EncodeDate(1, 5, 1), 3, Qt::Key_Minus, "01.05.0001", Qt::KeypadModifier},
        {"dd.mm.yyyy", EncodeDate(2016, 2, 29), 3, Qt::Key_Up, "29.02.2016"},  // no 29 February in 2017
        {"hh:nn:ss", EncodeDateTime(2014, 1, 1, 23, 0, 0), 1, Qt::Key_Up, "00:00:00"},
        {"hh:nn:ss", EncodeDateTime(2014, 1, 1, 0, 0, 0), 2, Qt::Key_Down, "00:59:00"},
        {"hh:nn:ss", EncodeDateTime(2014, 1, 1, 5, 6, 59), 3, Qt::Key_Up, "05:06:00"},
    };
    // Mask and value are set anew for each row, and GoToField works from whatever field the
    // previous row ended on.
    for (const auto& s : steps) {
        field.SetMask(s.mask);
        field.SetDateTime(s.start);
        GoToField(s.index);
        QTest::keyClick(&field, s.key, s.modifiers);
        EXPECT_EQ(Shown(), s.expected) << s.mask << " field " << s.index << " key " << s.key;
    }
}

// Keys the field does not use travel on to the window: Ctrl and Alt combinations are shortcuts,
// and plus and minus step only from the numeric keypad.
TEST_F(DateField, KeysItDoesNotUsePassOn) {
    // The used column is the expected accepted flag of the key event; an unused key must also
    // leave the text as it was.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool used;
        const char* expected;
    } keys[] = {
        {Qt::Key_Plus, Qt::NoModifier, false, "31.01.2014"},
        {Qt::Key_Minus, Qt::NoModifier, false, "31.01.2014"},
        {Qt::Key_Up, Qt::ControlModifier, false, "31.01.2014"},
        {Qt::Key_Down, Qt::AltModifier, false, "31.01.2014"},
        {Qt::Key_5, Qt::ControlModifier, false, "31.01.2014"},
        {Qt::Key_Delete, Qt::AltModifier | Qt::ControlModifier, false, "31.01.2014"},
        {Qt::Key_Minus, Qt::KeypadModifier, true, "30.01.2014"},
        {Qt::Key_5, Qt::KeypadModifier, true, " 5.01.2014"},
    };
    for (const auto& k : keys) {
        field.SetDate(31, 1, 2014);
        // The event is built by hand because keyClick does not hand back the accepted flag.
        // sendEvent delivers it before returning, so the flag can be read at once.
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QApplication::sendEvent(&field, &press);
        EXPECT_EQ(press.isAccepted(), k.used) << "key " << k.key << " modifiers " << k.modifiers;
        EXPECT_EQ(Shown(), k.expected) << "key " << k.key << " modifiers " << k.modifiers;
        // The first field is current, so Left does not move; it only keeps the next row's digit
        // from continuing this one's number.
        QTest::keyClick(&field, Qt::Key_Left);  // typing restarts
    }
}

// The first Esc is spent on revealing the hidden value and must not reach the dialog. With nothing
// left to reveal, the second one passes on, and QDialog answers it by rejecting.
TEST(DateFieldInADialog, EscClosesTheDialogUnlessItShowsAHiddenValue) {
    QDialog dialog;
    auto* field = new TBeDateTime(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(field);
    field->SetDate(31, 1, 2014);
    ASSERT_TRUE(ShowActive(dialog));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    field->SetEmpty(true);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->Empty());
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The background is the fixed white, so a light text colour of a dark desktop theme must not
// reach the text.
TEST_F(DateField, TextStaysDarkOnADarkTheme) {
    QPalette dark = field.palette();
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Window, Qt::black);
    field.setPalette(dark);
    field.clearFocus();  // no current-field box
    const QImage image = field.grab().toImage();
    int darkPixels = 0;
    // The margins leave out the border, and the 20 pixels on the right leave out the up-down
    // button, so dark pixels there do not count as text.
    for (int x = 4; x < field.width() - 20; ++x)
        for (int y = 3; y < field.height() - 3; ++y)
            if (qGray(image.pixel(x, y)) < 100) ++darkPixels;
    EXPECT_GT(darkPixels, 10);
}

// Focus that comes by Tab, Backtab or a click starts at the first field; focus that comes back
// with the window keeps the field the user was on.
TEST(DateFieldFocus, StartsAtTheFirstFieldOnlyByTabBacktabOrClick) {
    // Two parentless widgets are two windows, so activating the other one takes the focus away
    // without a Tab or a click.
    QWidget window, other;
    auto* before = new QLineEdit(&window);
    auto* field = new TBeDateTime(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{before, field, after}) layout->addWidget(w);
    field->SetDate(31, 1, 2014);
    ASSERT_TRUE(ShowActive(window));
    // Two steps right from the day reach the year. The assertion inside the lambda leaves only the
    // lambda, not the test.
    auto toYear = [&] {
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Right);
        ASSERT_EQ(field->CurrentField(), 3);
    };

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->CurrentField(), 1);
    toYear();

    // The year must still be current after the round trip, which tells a returning window from a
    // fresh entry. Activation is asynchronous, hence the waiting check for the focus.
    ASSERT_TRUE(ShowActive(other));
    ASSERT_FALSE(field->hasFocus());
    ASSERT_TRUE(ShowActive(window));
    QTRY_VERIFY(field->hasFocus());
    EXPECT_EQ(field->CurrentField(), 3);

    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(after->hasFocus());
    // Coming backwards also lands on the first field, not on the last one, although the year was
    // current before.
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->CurrentField(), 1);
}

// A step rebuilds the value from the parts the mask shows. With a date mask, noon on 1 January
// steps to 2 January at midnight; with a time mask, 12:00 steps to 13/24 and the date part is
// gone.
TEST_F(DateField, EditingAFieldKeepsOnlyItsPartOfTheValue) {
    field.SetDateTime(EncodeDateTime(2014, 1, 1, 12, 0, 0));
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.DateTime(), EncodeDate(2014, 1, 2));
    field.SetMask("hh:nn:ss");
    field.SetDateTime(EncodeDateTime(2014, 1, 1, 12, 0, 0));
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(field.DateTime(), 13.0 / 24);
}

TEST_F(DateField, TypingRestartsWhenTheNumberExceedsTheField) {
    Type("3");
    EXPECT_EQ(Shown(), " 3.01.2014");
    EXPECT_EQ(field.DateTime(), EncodeDate(2014, 1, 3));
    Type("5");  // 35 is no January day
    EXPECT_EQ(Shown(), " 5.01.2014");
    EXPECT_EQ(field.DateTime(), EncodeDate(2014, 1, 5));
    EXPECT_EQ(field.CurrentField(), 1);
    changes = 0;
    Type("1");  // 51 is no day either: restarts with 1
    Type("7");
    EXPECT_EQ(Shown(), "17.01.2014");
    EXPECT_EQ(field.CurrentField(), 2);  // completed and moved on
    EXPECT_EQ(changes, 3);               // two new values and the completed field
}

// A lone 0 is no month, so it is shown while the value stays 31 January. The 2 completes 02, and
// only then is the day cut to 28 and the year made current.
TEST_F(DateField, TypedMonthCutsTheDayToTheMonthsLength) {
    GoToField(2);
    Type("0");
    EXPECT_EQ(field.DateTime(), EncodeDate(2014, 1, 31));
    EXPECT_EQ(Shown(), "31. 0.2014");
    Type("2");
    EXPECT_EQ(Shown(), "28.02.2014");
    EXPECT_EQ(field.CurrentField(), 3);
}

// One or two digits are completed to a full year: 1 gives 2001, 14 gives 2014 and 95 gives 1995.
// Three digits are taken as they stand, so typing 2, 0, 1, 4 passes through 2002, 2020 and 201
// before 2014. A digit after the fourth starts a new number.
TEST_F(DateField, TypedYearDigitsFollowTheCenturyRule) {
    GoToField(3);
    Type("1");
    EXPECT_EQ(field.GetYear(), 2001);
    EXPECT_EQ(Shown(), "31.01.   1");
    Type("4");
    EXPECT_EQ(field.GetYear(), 2014);
    QTest::keyClick(&field, Qt::Key_Left);  // typing restarts
    QTest::keyClick(&field, Qt::Key_Right);
    Type("2");
    EXPECT_EQ(field.GetYear(), 2002);
    Type("0");
    EXPECT_EQ(field.GetYear(), 2020);
    Type("1");
    EXPECT_EQ(field.GetYear(), 201);
    Type("4");
    EXPECT_EQ(field.GetYear(), 2014);
    EXPECT_EQ(Shown(), "31.01.2014");
    Type("9");
    Type("5");
    EXPECT_EQ(field.GetYear(), 1995);
    EXPECT_EQ(field.CurrentField(), 3);  // never beyond the last field
}

// 3 followed by 0 would be hour 30, so the 0 starts a new number; the 7 then completes 07 and the
// minutes become current.
TEST_F(DateField, TypedHoursRestartAbove23) {
    field.SetMask("hh:nn:ss");
    field.SetTime(10, 20, 30);
    field.setFocus();
    Type("3");
    Type("0");
    EXPECT_EQ(Shown(), " 0:20:30");
    Type("7");
    EXPECT_EQ(Shown(), "07:20:30");
    EXPECT_EQ(field.CurrentField(), 2);
}

// Day zero of TDateTime is 30.12.1899, so the zero value is still shown as a date and not as an
// empty field.
TEST_F(DateField, DeleteSetsTheValueToZero) {
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(field.DateTime(), 0);
    EXPECT_EQ(Shown(), "30.12.1899");
    EXPECT_EQ(changes, 1);
}

// Right on the last field calls OnChange although the value is the same, so a handler must not
// take each call for a new value. Left on the first field calls nothing.
TEST_F(DateField, RightAtTheLastFieldSignalsAndLeftStopsAtTheFirst) {
    QTest::keyClick(&field, Qt::Key_Left);
    EXPECT_EQ(field.CurrentField(), 1);
    QTest::keyClick(&field, Qt::Key_Right);
    QTest::keyClick(&field, Qt::Key_Right);
    EXPECT_EQ(changes, 0);
    QTest::keyClick(&field, Qt::Key_Right);
    EXPECT_EQ(field.CurrentField(), 3);
    EXPECT_EQ(changes, 1);
}

// Hiding and revealing each signal one change, while the date underneath survives and comes back
// with Esc.
TEST_F(DateField, EmptyHidesTheValueUntilFocusedOrRevealed) {
    QWidget other;
    field.SetEmpty(true);  // while focused
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(changes, 1);
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_FALSE(field.Empty());
    EXPECT_EQ(Shown(), "31.01.2014");
    EXPECT_EQ(changes, 2);

    // The field is hidden while another window is active, so this part shows that gaining the
    // focus alone reveals it.
    ASSERT_TRUE(ShowActive(other));
    field.SetEmpty(true);
    EXPECT_FALSE(field.Showing());
    ASSERT_TRUE(ShowActive(field));
    field.setFocus();
    EXPECT_TRUE(field.Showing());
    EXPECT_FALSE(field.Empty());

    field.SetEmpty(true);
    Type("5");  // typing reveals as well
    EXPECT_FALSE(field.Empty());
    EXPECT_EQ(Shown(), " 5.01.2014");
    QTest::keyClick(&field, Qt::Key_Escape);  // nothing to reveal
    EXPECT_EQ(Shown(), " 5.01.2014");
}

// A click that brings the focus does not step. After that the day goes 31, 1, 31, 30: one step up
// that wraps, then two down.
TEST_F(DateField, TheUpDownButtonStepsOnceFocused) {
    QWidget other;
    ASSERT_TRUE(ShowActive(other));
    ASSERT_FALSE(field.hasFocus());
    ASSERT_TRUE(ShowActive(field));
    field.clearFocus();
    // Both points lie 8 pixels from the right edge, one near the top for stepping up and one near
    // the bottom for stepping down.
    const QPoint upper(field.width() - 8, 5), lower(field.width() - 8, field.height() - 5);
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(Shown(), "31.01.2014");
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, upper);
    EXPECT_EQ(Shown(), "01.01.2014");
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, lower);
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, lower);
    EXPECT_EQ(Shown(), "30.01.2014");
}

TEST_F(DateField, AClickSelectsTheFieldUnderThePointer) {
    // The width of the text up to the middle of the year, plus a small left margin, puts the
    // pointer inside the year whatever the font.
    const int yearX = 3 + field.fontMetrics().horizontalAdvance("31.01.20");
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, QPoint(yearX, 12));
    EXPECT_EQ(field.CurrentField(), 3);
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, QPoint(4, 12));
    EXPECT_EQ(field.CurrentField(), 1);
}

// 31 February, hour 24, year 0 and the value already held are ignored without a signal. SetYear
// moves to 1 January of the year instead of keeping day and month, and a mask is stored in lower
// case.
TEST_F(DateField, SettersChangeTheValueOnlyWhenValid) {
    field.SetDate(31, 2, 2014);
    field.SetTime(24, 0, 0);
    field.SetYear(0);
    field.SetDateTime(field.DateTime());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Shown(), "31.01.2014");
    field.SetYear(2020);
    EXPECT_EQ(field.DateTime(), EncodeDate(2020, 1, 1));
    EXPECT_EQ(field.GetYear(), 2020);
    field.SetMask("HH:NN:SS");
    EXPECT_EQ(field.Mask(), "hh:nn:ss");
    field.SetTime(1, 2, 3);
    EXPECT_EQ(Shown(), "01:02:03");
    EXPECT_EQ(changes, 3);
}

// The slash in the mask stands for the date separator, so it is shown as the character set here
// and does not count as a field.
TEST_F(DateField, UsesItsOwnSeparators) {
    field.SetDateSeparator(u'-');
    field.SetMask("dd/mm/yyyy");
    EXPECT_EQ(Shown(), "31-01-2014");
    EXPECT_EQ(field.FieldCount(), 3);
}

}  // namespace
}  // namespace lumenor
