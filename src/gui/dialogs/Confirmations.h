#pragma once
// The program's own confirmation dialogs behind UserInterface::Confirm.
#include <string_view>

#include "base/UserInterface.h"

class QWidget;

namespace lumenor {

// Shows the dialog of kind modally with text; true when the person accepted it. With clearOf (the
// wait dialog of a running operation) the dialog opens beside that window, not over it.
bool ShowConfirmation(UserInterface::Confirmation kind, std::string_view text, QWidget* parent,
                      const QWidget* clearOf = nullptr);

}  // namespace lumenor
