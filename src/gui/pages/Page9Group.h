/*
 * Lays out the page as three columns of input widgets and buttons, with shared builders for the
 * boxes that look alike. The widgets are reachable through public raw pointers, while the
 * LineEditField objects belong to the page through unique_ptr. UpdatePage is an empty override, so
 * refreshing the page leaves the entered text alone.
 */
#pragma once
// "Групповые запросы": broadcast commands to every meter of a group.
#include <QWidget>
#include <memory>

#include "pages/LineEditField.h"
#include "pages/Page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace lumenor {

class TPage9Group : public TPage {
    Q_OBJECT
public:
    TPage9Group(Session& session, QWidget* parent = nullptr);
    ~TPage9Group() override;

    // UpdatePage9: the page shows no data of the meters.
    void UpdatePage() override {}

    // These pointers have no initialisers, so each must be assigned before anything reads it.
    QLineEdit *Edit9_6, *Edit9_7, *Edit9_8;
    QLineEdit *Edit9_1, *Edit9_2, *Edit9_3, *Edit9_4, *Edit9_5;
    QComboBox* Combo9_1;
    QComboBox *SumDayCombo9, *SumMonthCombo9, *SumHourCombo9;
    QComboBox *WinDayCombo9, *WinMonthCombo9, *WinHourCombo9;
    QCheckBox *SumCB9, *WinCB9;
    QPushButton *WriteBtn9_1, *WriteBtn9_2, *WriteBtn9_3, *WriteBtn9_4, *WriteBtn9_5, *WriteBtn9_6, *WriteBtn9_7;

private:
    QWidget* BuildLeftColumn();
    QWidget* BuildMiddleColumn();
    QWidget* BuildRightColumn();
    // References to pointers let a builder set the caller's own members. The array sizes here and
    // in BuildPasswordBox are not checked, since such parameters are plain pointers to the
    // compiler.
    QGroupBox* BuildChangeBox(const char* name, const QString& title, const char* names[4], QComboBox*& day,
                              QComboBox*& month, QComboBox*& hour, QCheckBox*& enabled, QWidget* parent);
    QGroupBox* BuildPasswordBox(const char* name, const QString& title, const char* fieldNames[2],
                                QLineEdit*& password, QLineEdit*& check, QPushButton*& button, const char* buttonName,
                                QWidget* parent);
    void ConnectButtons();
    void Run(const std::function<void()>& operation);

    std::unique_ptr<LineEditField> fAddress_, fGroupPass1_, fPass1_, fCheck1_, fPass2_, fCheck2_, fNewAddress_;
};

}  // namespace lumenor
