#pragma once
// The summer/winter time change dates of one year, as the setup page's date list edits them.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace lumenor {

class TWinSumDatesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TWinSumDatesDlg(QWidget* parent = nullptr);

    // Set before showing, read after "Ввод".
    int Year = 2012, SumDay = 1, SumMonth = 1, SumHour = 1, WinDay = 1, WinMonth = 1, WinHour = 1;
    bool SumEnabled = false, WinEnabled = false;
    bool bNewItem = true;

    // Puts the fields (or, for a new item, the first entries) into the lists.
    void Load();
    // Takes the chosen entries back into the fields.
    void Store();

    QComboBox *YearCombo, *SumDayCombo, *SumMonthCombo, *SumHourCombo, *WinDayCombo, *WinMonthCombo, *WinHourCombo;
    QCheckBox *SumCB, *WinCB;
    QPushButton *OkBtn, *CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* ChangeGroup(const char* name, const QString& title, const char* names[4], QComboBox*& day,
                         QComboBox*& month, QComboBox*& hour, QCheckBox*& enabled);
};

}  // namespace lumenor
