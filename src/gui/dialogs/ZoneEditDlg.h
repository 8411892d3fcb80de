#pragma once
// The start of a tariff zone: the hour, the half hour and the tariff, each a row of toggle buttons
// with one button down.
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace lumenor {

class TZoneEditDlg : public QDialog {
    Q_OBJECT
public:
    explicit TZoneEditDlg(QWidget* parent = nullptr);

    // Set before showing, read after "Ввод".
    int Hour = 0, Min = 0, Tarif = 1;
    bool bNewItem = true;

    // Presses the buttons of the fields (or, for a new item, 00:00 tariff 1).
    void Load();
    // Reads the pressed buttons back into the fields.
    void Store();

    // The buttons' ids are their values: hours 0 … 23, minutes 0 and 30, tariffs 1 … 8.
    QButtonGroup *HourButtons, *MinButtons, *TarifButtons;
    QPushButton *OkBtn, *CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* ButtonBox(const char* name, const QString& title, const char* prefix, QButtonGroup*& group,
                         const QList<int>& values, int perRow, bool twoDigits);
};

}  // namespace lumenor
