#pragma once
// "Сохранить как текст": which archives and event logs the text report adds to the meter's
// read-out. It lives for the whole run and keeps the user's choices between uses.
#include <QDialog>

#include "report/ReportOptions.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace lumenor {

class TBeDateTime;

class TSaveTextDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int DialogWidth = 474;
    static constexpr int DialogHeight = 428;

    // events: the event-type list in its order; today: the start value of the four date fields.
    TSaveTextDlg(const TRegistryList& events, TDateTime today, QWidget* parent = nullptr);

    // The choices as the read-out takes them.
    ReportOptions Options() const;

    void CB1Click();  // month and year lists follow the month-archive box
    void CB2Click();  // slice dates follow the slice-archive box

    QCheckBox *CB1, *CB2;
    QComboBox *MonthCombo1, *YearCombo1, *MonthCombo2, *YearCombo2;
    TBeDateTime *DT11, *DT12, *DT21, *DT22;
    QListWidget* CheckListBox;
    QPushButton *OKBtn, *CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* MonthRow(QComboBox*& month, const char* monthName, QComboBox*& year, const char* yearName,
                      const QString& hint);
    QLayout* DateRow(TBeDateTime*& from, const char* fromName, TBeDateTime*& to, const char* toName, TDateTime today);
};

}  // namespace lumenor
