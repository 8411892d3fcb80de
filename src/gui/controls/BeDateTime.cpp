/*
 * Shows a date or time through a mask and edits it one field at a time. Keys and clicks end in
 * Step, TypeDigit or a change of FIndex; a new value goes through SetDateTime, which reformats the
 * text, asks for a repaint and fires OnChange. FText and FFields come from the same formatting
 * pass, and painting and hit testing both measure positions in the shown text. Digits being typed
 * wait in FAddText until their field is full or the user does something else.
 */
#include "BeDateTime.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace lumenor {
namespace {

constexpr int ButtonWidth = 15;
constexpr int TextMargin = 3;
const QColor FrameColor(130, 135, 144);
const QColor ButtonFace(240, 240, 240);
const QColor ArrowColor(60, 60, 60);
// The background is the fixed Color, so the text has a fixed colour too: a palette colour would
// vanish on a dark desktop theme.
const QColor TextColor(Qt::black);

// Plus and minus step only from the numeric keypad; the main keyboard's keys are left to others.
bool IsKeypadStep(int key, Qt::KeyboardModifiers modifiers) {
    return (key == Qt::Key_Plus || key == Qt::Key_Minus) && modifiers.testFlag(Qt::KeypadModifier);
}

// Focus that arrives by Tab, Backtab or a click starts at the first field; focus that comes back
// when the window is re-activated or a dialog closes keeps the field the user was on.
bool StartsAtFirstField(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason;
}

// The mask functions take plain char separators, so one outside ASCII is replaced by a full stop.
char Ascii(QChar c) { return c.unicode() < 128 ? static_cast<char>(c.unicode()) : '.'; }

// The tip lies two pixels from the centre and the base one pixel to the other side: around (10,
// 10) the up arrow has its base from (7, 11) to (13, 11) and its tip at (10, 8).
void PaintArrow(QPainter& p, const QRect& r, bool up) {
    const QPoint c = r.center();
    const int d = up ? -1 : 1;
    p.setPen(Qt::NoPen);
    p.setBrush(ArrowColor);
    p.drawPolygon(QPolygon({QPoint(c.x() - 3, c.y() - d), QPoint(c.x() + 3, c.y() - d), QPoint(c.x(), c.y() + 2 * d)}));
}

}  // namespace

TBeDateTime::TBeDateTime(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    Reformat();
}

// --- value ----------------------------------------------------------------------------------

void TBeDateTime::Changed() {
    if (OnChange) OnChange();
}

// Rebuilds the text and its fields together, since the field offsets are only valid for the text
// they were split from. FIndex is pulled back into range when a new mask has fewer fields; with no
// fields it stays 1 and Current() returns null.
void TBeDateTime::Reformat() {
    const std::string mask = FMask.toStdString();
    FText = QString::fromStdString(FormatMasked(mask, FDateTime, Ascii(FDateSeparator), Ascii(FTimeSeparator)));
    FFields = SplitFields(FText.toStdString(), mask, Ascii(FDateSeparator), Ascii(FTimeSeparator));
    FIndex = std::clamp(FIndex, 1, std::max(1, FieldCount()));
}

// An equal value returns before any repaint, so editing methods that also clear typed digits call
// update() themselves.
void TBeDateTime::SetDateTime(TDateTime value) {
    if (value == FDateTime) return;
    FDateTime = value;
    Reformat();
    update();
    Changed();
}

// The new value is built without looking at the old one, so a time held before is not carried
// over.
void TBeDateTime::SetDate(int dd, int mm, int yyyy) {
    TDateTime value = 0;
    if (TryEncodeDate(yyyy, mm, dd, value)) SetDateTime(value);
}

void TBeDateTime::SetTime(int hh, int nn, int ss) {
    TDateTime value = 0;
    if (TryEncodeTime(hh, nn, ss, 0, value)) SetDateTime(value);
}

void TBeDateTime::SetYear(int year) { SetDate(1, 1, year); }

int TBeDateTime::GetYear() const {
    DateTimeParts p;
    return DecodeDateTime(FDateTime, p) ? p.year : 0;
}

void TBeDateTime::SetMask(const QString& mask) {
    FMask = mask.toLower();
    // Digits typed so far belong to a field of the old mask.
    RestartTyping();
    Reformat();
    update();
    Changed();
}

void TBeDateTime::SetDateSeparator(QChar value) {
    FDateSeparator = value;
    Reformat();
    update();
}

void TBeDateTime::SetTimeSeparator(QChar value) {
    FTimeSeparator = value;
    Reformat();
    update();
}

// A real change fires OnChange although the date itself stays the same, so focusing an empty
// control notifies too.
void TBeDateTime::SetEmpty(bool value) {
    if (value == FEmpty) return;
    FEmpty = value;
    FShow = !value;
    update();
    Changed();
}

void TBeDateTime::SetColor(const QColor& value) {
    FColor = value;
    update();
}

void TBeDateTime::SetDisColor(const QColor& value) {
    FDisColor = value;
    update();
}

void TBeDateTime::SetDisTextColor(const QColor& value) {
    FDisTextColor = value;
    update();
}

void TBeDateTime::SetSelectBoxColor(const QColor& value) {
    FSelectBoxColor = value;
    update();
}

void TBeDateTime::SetSelectFontColor(const QColor& value) {
    FSelectFontColor = value;
    update();
}

const TMaskField* TBeDateTime::Current() const {
    return FIndex >= 1 && FIndex <= FieldCount() ? &FFields[FIndex - 1] : nullptr;
}

QString TBeDateTime::Text() const {
    if (!FShow) return {};
    QString text = FText;
    const TMaskField* field = Current();
    // Padding and truncating to the field's length keeps the offsets in FFields valid while
    // typing: a 5 in a two-character field shows as a space and a 5.
    if (field != nullptr && !FAddText.isEmpty())
        text.replace(field->Start, field->Length, FAddText.rightJustified(field->Length, u' ', true));
    return text;
}

// --- editing --------------------------------------------------------------------------------

void TBeDateTime::Step(int delta) {
    RestartTyping();
    const TMaskField* field = Current();
    TDateTime value = 0;
    if (field != nullptr && StepField(FDateTime, field->Kind, delta, value)) SetDateTime(value);
    update();
}

void TBeDateTime::PreviousField() {
    RestartTyping();
    if (FIndex > 1) --FIndex;
    update();
}

void TBeDateTime::NextField() {
    RestartTyping();
    // The last field does not wrap round to the first; moving right from it only fires OnChange.
    if (FIndex < FieldCount()) ++FIndex;
    else Changed();
    update();
}

// Sets the value to 0 and leaves Empty as it is, so the control goes on showing a value.
void TBeDateTime::DeleteValue() {
    RestartTyping();
    SetDateTime(0);
    update();
}

bool TBeDateTime::Reveal() {
    if (!FEmpty) return false;
    SetEmpty(false);
    return true;
}

// Each digit is put into the value at once, not just when the field is full. If PutField refuses
// the number, the value stays but the digits remain in FAddText, so a following digit can still
// complete a valid number.
void TBeDateTime::TypeDigit(int digit) {
    if (!FShow) SetEmpty(false);
    FShow = true;
    const TMaskField* field = Current();
    if (field == nullptr) return;
    // Copied because SetDateTime below rebuilds FFields, after which the field pointer would
    // dangle.
    const char kind = field->Kind;
    FAddText += QChar(u'0' + digit);
    int number = FAddText.toInt();
    if (kind == 'y') {
        number = TypedYear(number);
    } else if (number > FieldLimit(kind, FDateTime)) {
        // A number over the limit starts afresh with the latest digit: with a limit of 12, typing
        // 1 and then 3 gives 13, so the field continues from 3.
        FAddText = QString::number(digit);
        number = digit;
    }
    TDateTime value = 0;
    if (PutField(FDateTime, kind, number, value)) SetDateTime(value);
    // A full field fires OnChange even when the value did not change, and before the move to the
    // next field, so a handler still sees the old CurrentField.
    if (FAddText.size() >= FieldDigits(kind)) {
        RestartTyping();
        Changed();
        if (FAutoTab && FIndex < FieldCount()) ++FIndex;
    }
    update();
}

void TBeDateTime::keyPressEvent(QKeyEvent* event) {
    struct KeyAction {
        int key;
        void (TBeDateTime::*action)();
    };
    static constexpr KeyAction Actions[] = {
        {Qt::Key_Up, &TBeDateTime::StepUp},         {Qt::Key_PageUp, &TBeDateTime::StepUp},
        {Qt::Key_Down, &TBeDateTime::StepDown},     {Qt::Key_PageDown, &TBeDateTime::StepDown},
        {Qt::Key_Left, &TBeDateTime::PreviousField}, {Qt::Key_Right, &TBeDateTime::NextField},
        {Qt::Key_Delete, &TBeDateTime::DeleteValue},
    };
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl and Alt combinations are shortcuts of the window, not edits.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore();
        return;
    }
    // Esc closes the dialog unless there is a hidden value to show.
    if (key == Qt::Key_Escape) {
        // An ignored key event goes on to the parent widget, which is how Esc reaches the dialog.
        if (!Reveal()) event->ignore();
        return;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        TypeDigit(key - Qt::Key_0);
        return;
    }
    if (IsKeypadStep(key, modifiers)) {
        Step(key == Qt::Key_Plus ? 1 : -1);
        return;
    }
    for (const KeyAction& a : Actions) {
        if (a.key == key) {
            (this->*a.action)();
            return;
        }
    }
    // Keys not handled above, such as the main keyboard's plus, go to the base class, which
    // ignores them and so passes them to the parent.
    QWidget::keyPressEvent(event);
}

// --- focus and mouse ------------------------------------------------------------------------

void TBeDateTime::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    FFocusedByClick = event->reason() == Qt::MouseFocusReason;
    if (StartsAtFirstField(event->reason())) FIndex = 1;
    RestartTyping();
    FShow = true;
    if (FEmpty) SetEmpty(false);
    update();
}

void TBeDateTime::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    RestartTyping();
    FShow = !FEmpty;
    update();
}

void TBeDateTime::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    // The click that brought the focus does nothing else on the button.
    const bool focusingClick = FFocusedByClick;
    // The focus-in handler has already run by now, through Qt's click focus or the setFocus above,
    // so hasFocus() could not tell a focusing click from a later one. The flag counts for one
    // press only.
    FFocusedByClick = false;
    const QPoint pos = event->position().toPoint();
    if (ButtonRect().contains(pos)) {
        // With a height of 24 the button covers y 1 to 22 and its centre is 11, so y 1 to 11 steps
        // up, the same rows paintEvent gives the upper half.
        if (!focusingClick) Step(pos.y() < ButtonRect().center().y() + 1 ? 1 : -1);
        return;
    }
    // Cleared before FieldAt, which measures Text() and would otherwise include the typed digits.
    RestartTyping();
    if (const int field = FieldAt(pos.x())) FIndex = field;
    update();
}

QRect TBeDateTime::ButtonRect() const { return QRect(width() - ButtonWidth - 1, 1, ButtonWidth, height() - 2); }

QRect TBeDateTime::TextRect() const {
    // At a width of 100 the text covers x 3 to 82 and the button 84 to 98, leaving the last pixel
    // for the frame.
    return QRect(TextMargin, 1, width() - ButtonWidth - TextMargin - 2, height() - 2);
}

int TBeDateTime::TextX(int position) const {
    return TextRect().left() + fontMetrics().horizontalAdvance(Text().left(position));
}

// Picks the last field that starts at or left of x, so a click on a separator goes to the field
// before it and one left of the text to the first. A hidden value has no text to measure and gives
// field 1; 0 means the mask has no fields.
int TBeDateTime::FieldAt(int x) const {
    if (!FShow) return FieldCount() > 0 ? 1 : 0;
    int found = FieldCount() > 0 ? 1 : 0;
    for (int i = 0; i < FieldCount(); ++i)
        if (x >= TextX(FFields[i].Start)) found = i + 1;
    return found;
}

// --- painting -------------------------------------------------------------------------------

QSize TBeDateTime::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // Room for one zero per mask character; an empty mask still gets the width of one digit.
    const int textWidth = fm.horizontalAdvance(FMask.size() > 0 ? QString(FMask.size(), u'0') : QStringLiteral("0"));
    return QSize(textWidth + 2 * TextMargin + ButtonWidth + 4, fm.height() + 8);
}

void TBeDateTime::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), isEnabled() ? FColor : FDisColor);
    p.setPen(FrameColor);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const QString text = Text();
    const QRect textRect = TextRect();
    p.setPen(isEnabled() ? TextColor : FDisTextColor);
    // The whole text is drawn first, and the current field is then painted over it in the
    // selection colours.
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    const TMaskField* field = Current();
    if (hasFocus() && FShow && field != nullptr) {
        const int left = TextX(field->Start);
        const QRect box(left, textRect.top() + 1, TextX(field->Start + field->Length) - left, textRect.height() - 2);
        p.fillRect(box, FSelectBoxColor);
        p.setPen(FSelectFontColor);
        p.drawText(QRect(box.left(), textRect.top(), box.width(), textRect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text.mid(field->Start, field->Length));
    }

    const QRect button = ButtonRect();
    const QRect upper(button.left(), button.top(), button.width(), button.height() / 2);
    // Takes the spare pixel of an odd height: 21 splits into 10 and 11.
    const QRect lower(button.left(), upper.bottom() + 1, button.width(), button.height() - upper.height());
    for (const QRect& half : {upper, lower}) {
        p.fillRect(half, ButtonFace);
        p.setPen(FrameColor);
        p.setBrush(Qt::NoBrush);
        p.drawRect(half.adjusted(0, 0, -1, -1));
    }
    PaintArrow(p, upper, true);
    PaintArrow(p, lower, false);
}

}  // namespace lumenor
