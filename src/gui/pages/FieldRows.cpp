/*
 * Creates the labelled controls and form layouts that pages are put together from. The controls
 * get an object name and an accessible name, the latter cleaned by AccessibleCaption, while the
 * visible caption keeps its keyboard marker. The two field builders share CaptionedEdit and differ
 * only in how they place the label and the edit.
 */
#include "pages/FieldRows.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace lumenor {

QString AccessibleCaption(const QString& caption) {
    QString text = caption;
    // Removes an ampersand unless another one follows or it ends the text: "&День" becomes "День",
    // and "A && B" becomes "A & B", just as Qt shows them.
    text.remove(QRegularExpression("&(?=[^&])"));
    return text.trimmed();
}

namespace {

// Creates the pair but leaves adding it to the form to the caller. A form not yet set on a widget
// has no parent widget, and the controls then get theirs when the layout is installed.
std::pair<QLabel*, QLineEdit*> CaptionedEdit(QFormLayout* form, const char* name, const QString& caption,
                                             bool readOnly) {
    QWidget* parent = form->parentWidget();
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setReadOnly(readOnly);
    edit->setAccessibleName(AccessibleCaption(caption));
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromUtf8(name) + "Label");
    // Lets the caption's marked letter move the focus to the edit.
    label->setBuddy(edit);
    return {label, edit};
}

}  // namespace

QLineEdit* AddField(QFormLayout* form, const char* name, const QString& caption, bool readOnly) {
    auto [label, edit] = CaptionedEdit(form, name, caption, readOnly);
    form->addRow(label, edit);
    return edit;
}

QLineEdit* AddFieldBelow(QFormLayout* form, const char* name, const QString& caption, bool readOnly) {
    auto [label, edit] = CaptionedEdit(form, name, caption, readOnly);
    // A row with a single widget spans both columns, so the edit below gets the form's full width.
    form->addRow(label);
    form->addRow(edit);
    return edit;
}

QPushButton* MakeButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAccessibleName(AccessibleCaption(caption));
    // In a dialog, Enter typed in a field would otherwise press such a button.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* MakeCheck(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAccessibleName(AccessibleCaption(caption));
    return box;
}

QGroupBox* MakeGroup(const char* name, const QString& title, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromUtf8(name));
    group->setAccessibleName(AccessibleCaption(title));
    return group;
}

QFormLayout* MakeForm(QWidget* parent) {
    // With a parent the layout is installed on it at once. Without one the caller has to place it
    // in a widget or another layout.
    auto* form = new QFormLayout(parent);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(4);
    return form;
}

}  // namespace lumenor
