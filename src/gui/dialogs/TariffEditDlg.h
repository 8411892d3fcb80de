#pragma once
// The date of a holiday: day and month. The year and the Saturday/Sunday marks are kept for the
// dialog's other use and stay hidden for holidays.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace lumenor {

class TTariffEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTariffEditDlg(QWidget* parent = nullptr);

    // Set before showing, read after "Ввод".
    int Day = 1, Month = 1, Year = 2012, Sa = 0, Su = 0;
    bool bNewItem = true, bSeasonItem = false;

    // Puts the fields (or, for a new item, 1 January) into the lists.
    void Load();
    // Takes the chosen entries back into the fields.
    void Store();

    QComboBox *DayCombo, *MonthCombo, *YearCombo;
    QCheckBox *SaCB, *SuCB;
    QPushButton *OkBtn, *CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace lumenor
