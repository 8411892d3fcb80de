#pragma once
// "Технологические операции": the addressing-mode box " Режим работы", the only box the page
// shows, and the hidden calibration and production boxes.
#include <memory>

#include "app/Addressing.h"
#include "pages/LineEditField.h"
#include "pages/Page.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QToolButton;

namespace lumenor {

class TTechnoBoxes;

class TPage1Techno : public TPage {
    Q_OBJECT
public:
    TPage1Techno(Session& session, QWidget* parent = nullptr);
    ~TPage1Techno() override;
    // The address fields of "Режим 2" and "Режим 3", for every operation the window runs.
    AddressChoice Address() const;

    void UpdatePage() override;
    // Shows the addressing mode: its button pressed, its address field enabled with its number.
    void SetMainMode();

    QGroupBox* ModeBox;
    QToolButton* ModeBtn1_1;
    QToolButton* ModeBtn1_2;
    QToolButton* ModeBtn1_3;
    QLineEdit* Edit1_8;
    QLineEdit* Edit1_9;
    TTechnoBoxes* Boxes = nullptr;  // the hidden calibration and production boxes

private:
    void ModeBtnClick(AddressingMode mode);
    void BuildModeBox();
    QButtonGroup* modeGroup_;
    std::unique_ptr<LineEditField> serialField_;
    std::unique_ptr<LineEditField> systemField_;
};

}  // namespace lumenor
