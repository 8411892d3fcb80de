#pragma once
// Building blocks of the pages: controls named after the page's control names, each with its
// caption as accessible name and its label as buddy, so that the keyboard, screen readers and
// tests find it by the text the user sees.
#include <QString>

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumenor {

// A line edit with its caption label in the next row of the form.
QLineEdit* AddField(QFormLayout* form, const char* name, const QString& caption, bool readOnly);
// The same with the caption in a row of its own above the field, for long values.
QLineEdit* AddFieldBelow(QFormLayout* form, const char* name, const QString& caption, bool readOnly);
QPushButton* MakeButton(const char* name, const QString& caption, QWidget* parent);
QCheckBox* MakeCheck(const char* name, const QString& caption, QWidget* parent);
QGroupBox* MakeGroup(const char* name, const QString& title, QWidget* parent);
// A form layout with the labels on the left, aligned like the other boxes of the window.
QFormLayout* MakeForm(QWidget* parent = nullptr);
// The caption without the marker of its keyboard letter and the blanks around it.
QString AccessibleCaption(const QString& caption);

}  // namespace lumenor
