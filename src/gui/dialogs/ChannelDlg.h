#pragma once
// "Канал связи": how the line reaches the meters. The kinds are radio buttons; each kind other than
// the serial port has a page of its fields, built from the core's table of them, which also checks
// them: "Ввод" closes the dialog only on fields that pass, else the first refused field takes the
// focus and its message is shown.
#include <QDialog>
#include <map>

#include "app/ChannelChoice.h"

class QComboBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace lumenor {

class UserInterface;

class TChannelDlg : public QDialog {
    Q_OBJECT
public:
    TChannelDlg(UserInterface& ui, QWidget* parent = nullptr);

    // Shows the channel the settings name; fields of the other kinds keep what was typed before.
    void Prepare(const LineSettings& line);
    ChannelKind Kind() const;
    // The fields of the chosen kind as typed.
    ChannelTexts Texts() const;
    // The channel that "Ввод" accepted.
    const ChannelLine& Chosen() const { return chosen_; }
    // The numbered port of the modem to dial (1 … 10).
    int ModemPort() const;

    QRadioButton* KindButton(ChannelKind kind) const { return kinds_.at(kind); }
    QLineEdit* FieldEdit(ChannelKind kind, ChannelField field) const;

    QComboBox* ModemPortCombo = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    QLayout* BuildButtons();
    QWidget* BuildKinds();
    QWidget* BuildPage(ChannelKind kind);
    void OkClick();

    UserInterface& ui_;
    QStackedWidget* pages_ = nullptr;
    std::map<ChannelKind, QRadioButton*> kinds_;
    std::map<std::pair<ChannelKind, ChannelField>, QLineEdit*> edits_;
    ChannelLine chosen_;
};

}  // namespace lumenor
