#pragma once
// "Настройка": writes the meter's setup group by group and shows the setup record, with the
// summer/winter date list edited through its dialog.
#include <QWidget>
#include <functional>
#include <memory>

#include "pages/LineEditField.h"
#include "pages/Page.h"
#include "pages/SetupPage.h"
#include "tariff/TemplateFile.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace lumenor {

class TBeDateTime;
class TBeListView;
class TWinSumDatesDlg;

class TPage2Setup : public TPage {
    Q_OBJECT
public:
    TPage2Setup(Session& session, QWidget* parent = nullptr);
    ~TPage2Setup() override;

    // UpdatePage2: the page from SetupData, without any exchange.
    void UpdatePage() override;

    // The controls' values as a template file keeps them.
    TemplatePrimary TemplateValues() const;
    // After a template's primary block went into SetupData: the page redrawn from it, then the
    // relay boxes and the password fields the file carried (fields it left empty keep their text).
    void ShowTemplate(const LoadedPrimaryFields& fields);

    // Shows the dates dialog modally; tests put their own answer here.
    std::function<bool(TWinSumDatesDlg&)> ExecDatesDialog;

    QLineEdit* Edit2_2;
    QLineEdit *Edit2_17, *Edit2_18, *Edit2_19, *Edit2_20;
    QLineEdit *Edit2_8, *Edit2_9, *Edit2_10, *Edit2_11;
    QComboBox* Combo2_1;
    QCheckBox* CB2[6];  // CB2_1 ... CB2_6
    TBeListView* ListView2;
    TBeDateTime* BeDate2;
    TBeDateTime* BeTime2;
    QPushButton *WriteBtn2_1, *WriteBtn2_2, *WriteBtn2_3, *WriteBtn2_4, *WriteBtn2_6, *WriteBtn2_7, *WriteBtn2_8,
        *WriteBtn2_9, *WriteBtn2_10, *WriteBtn2_11, *WriteBtn2_12, *WriteBtn2_14;
    QPushButton *AddBtn2, *DelBtn2;
    QPushButton *SetDTBtn6, *SaveBtn6, *SaveCurDTBtn6;
    TWinSumDatesDlg* DatesDlg;

    void AddBtn2Click();
    void DelBtn2Click();
    void ListView2DblClick();

private:
    QWidget* BuildLeftColumn();
    QWidget* BuildMiddleColumn();
    QWidget* BuildRightColumn();
    QGroupBox* BuildPasswordBox(const char* name, const QString& title, QLineEdit*& password, QLineEdit*& check,
                                QPushButton*& button, const char* fieldNames[2], const char* buttonName);
    QGroupBox* BuildRelayBox(QWidget* parent);
    QGroupBox* BuildDatesBox(QWidget* parent);
    QGroupBox* BuildClockBox(QWidget* parent);
    void ConnectButtons();
    void RelayBoxClick(int box);
    // Runs a core operation with the page's redraw as its refresh; nothing it throws escapes.
    void Run(const std::function<void(const std::function<void()>&)>& operation);
    // The list as the setup record's date table; DelBtn2 follows the selection.
    void DatesEdited();
    std::vector<SummerWinterRow> ListRows() const;
    void UpdateDelButton();
    bool EditDates(int row);

    std::unique_ptr<LineEditField> fSystem_, fPass1_, fCheck1_, fPass2_, fCheck2_, fPower_, fEnergy_, fTariff_,
        fDuration_;
};

}  // namespace lumenor
