#pragma once
// The program's entry field for a date or a time: the value shown through a mask such as
// "dd.mm.yyyy" or "hh:nn:ss", edited one field at a time by typing digits or stepping with the
// keys or the up-down button at the right edge.
#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

#include "DateTimeMask.h"

namespace lumenor {

class TBeDateTime : public QWidget {
    Q_OBJECT
public:
    explicit TBeDateTime(QWidget* parent = nullptr);

    TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(TDateTime value);  // a different value reformats, repaints, fires OnChange
    // Invalid parts leave the value as it is.
    void SetDate(int dd, int mm, int yyyy);
    void SetTime(int hh, int nn, int ss);
    void SetYear(int year);  // 1 January of that year
    int GetYear() const;     // 0 when the value is no date

    QString Mask() const { return FMask; }
    void SetMask(const QString& mask);  // kept in lower case
    QChar DateSeparator() const { return FDateSeparator; }
    void SetDateSeparator(QChar value);
    QChar TimeSeparator() const { return FTimeSeparator; }
    void SetTimeSeparator(QChar value);
    // While Empty is set and the control has no focus, the value is not shown.
    bool Empty() const { return FEmpty; }
    void SetEmpty(bool value);
    bool AutoTab() const { return FAutoTab; }
    void SetAutoTab(bool value) { FAutoTab = value; }

    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);
    QColor DisColor() const { return FDisColor; }
    void SetDisColor(const QColor& value);
    QColor DisTextColor() const { return FDisTextColor; }
    void SetDisTextColor(const QColor& value);
    QColor SelectBoxColor() const { return FSelectBoxColor; }
    void SetSelectBoxColor(const QColor& value);
    QColor SelectFontColor() const { return FSelectFontColor; }
    void SetSelectFontColor(const QColor& value);

    // What the field shows: the formatted value with the digits typed so far right-aligned in
    // the current field, or nothing while the value is hidden.
    QString Text() const;
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    int CurrentField() const { return FIndex; }  // 1-based
    bool Showing() const { return FShow; }

    std::function<void()> OnChange;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Reformat();
    void Changed();
    void RestartTyping() { FAddText.clear(); }
    void StepUp() { Step(1); }
    void StepDown() { Step(-1); }
    void Step(int delta);
    void PreviousField();
    void NextField();
    void DeleteValue();
    bool Reveal();  // false when the value was not hidden
    void TypeDigit(int digit);
    const TMaskField* Current() const;
    QRect ButtonRect() const;
    QRect TextRect() const;
    int FieldAt(int x) const;
    int TextX(int position) const;  // pixel offset of a character position in the shown text

    TDateTime FDateTime = 0;
    QString FMask = QStringLiteral("dd.mm.yyyy");
    QChar FDateSeparator = u'.';
    QChar FTimeSeparator = u':';
    bool FEmpty = false;
    bool FAutoTab = true;
    QColor FColor = Qt::white;
    QColor FDisColor = QColor(240, 240, 240);  // button face
    QColor FDisTextColor = QColor(128, 128, 128);
    QColor FSelectBoxColor = QColor(0, 0, 128);
    QColor FSelectFontColor = Qt::white;

    QString FText;                   // the formatted value
    std::vector<TMaskField> FFields;  // at most four
    int FIndex = 1;
    QString FAddText;  // digits typed into the current field
    bool FShow = true;
    bool FFocusedByClick = false;
};

}  // namespace lumenor
