#pragma once
// The technological page's calibration and production boxes. They are hidden when the window is
// built and nothing shows them again; their buttons work all the same.
#include <QWidget>
#include <functional>
#include <memory>

#include "app/Session.h"
#include "pages/LineEditField.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace lumenor {

class TBeDateTime;

class TTechnoBoxes : public QWidget {
    Q_OBJECT
public:
    TTechnoBoxes(Session& session, QWidget* parent = nullptr);
    ~TTechnoBoxes() override;

    // UpdatePage1: the six number fields from TechnoData.
    void UpdatePage();

    QLineEdit *Edit1_1, *Edit1_2, *Edit1_3, *Edit1_4, *Edit1_5, *Edit1_6, *Edit1_7;
    TBeDateTime* BeDate1_1;
    QPushButton *WriteBtn1_1, *WriteBtn1_2, *WriteBtn1_3, *WriteBtn1_4, *CalibOnBtn, *WriteBtn1_5, *WriteBtn1_6,
        *WriteBtn1_7, *WriteBtn1_8, *WriteBtn1_9, *WriteBtn1_10;
    // The boxes in their order, all hidden.
    std::vector<QGroupBox*> Groups;
    // Where the meter of the boxes' operations is chosen: the page's address fields.
    std::function<AddressChoice()> Addressing;

private:
    QGroupBox* ErrorBox(const char* name, const QString& title, const char* field, QLineEdit*& edit,
                        const char* button, QPushButton*& write);
    void BuildBoxes();
    void ConnectButtons();
    void Run(const std::function<void()>& operation);
    // After a production write: the next serial number, and the setup page's system number.
    void ProductionWritten(Cardinal serial);

    Session& S;
    std::unique_ptr<LineEditField> f1_, f2_, f3_, f4_, f5_, f6_, f7_;
};

}  // namespace lumenor
