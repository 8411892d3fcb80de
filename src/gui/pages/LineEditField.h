#pragma once
// A line edit seen by the core's validators: its text, and the focus on a refused value.
#include <QLineEdit>

#include "base/FieldValidation.h"

namespace lumenor {

class LineEditField : public EditField {
public:
    explicit LineEditField(QLineEdit* edit) : edit_(edit) {}
    std::string Text() const override { return edit_->text().toStdString(); }
    void SetFocus() override {
        edit_->setFocus(Qt::OtherFocusReason);
        edit_->selectAll();
    }

private:
    QLineEdit* edit_;
};

}  // namespace lumenor
