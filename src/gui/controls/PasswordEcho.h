#pragma once
// Password fields of the program show a "*" for each character, whatever mark the desktop's style
// would draw.
class QLineEdit;

namespace lumenor {

// Puts the field in password mode with the star as its mark.
void SetPasswordEcho(QLineEdit& edit);

}  // namespace lumenor
