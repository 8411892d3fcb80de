#pragma once
// The program's own confirmation dialogs behind UserInterface::Confirm.
#include <string_view>

#include "base/UserInterface.h"

class QWidget;

namespace lumenor {

// Shows the dialog of kind modally with text; true when the person accepted it.
bool ShowConfirmation(UserInterface::Confirmation kind, std::string_view text, QWidget* parent);

}  // namespace lumenor
