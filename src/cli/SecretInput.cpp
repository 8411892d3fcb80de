#include "SecretInput.h"

#include <istream>
#include <ostream>

#include "ConsoleUi.h"
#include "Terminal.h"

namespace lumenor::cli {

SecretInput::SecretInput(std::istream& in, std::ostream& prompts, bool terminal)
    : in_(in), prompts_(prompts), terminal_(terminal) {}

bool SecretInput::ReadLine(std::string_view prompt, std::string& line) {
    if (terminal_) {
        EchoOff quiet;  // before the prompt, so nothing typed after it shows
        prompts_ << prompt << ": " << std::flush;
        interrupted_ = !WaitForInputLine(ConsoleUi::InterruptRequested);
        const bool typed = !interrupted_ && std::getline(in_, line);
        prompts_ << "\n";  // the Enter that was not echoed
        if (!typed) return false;
    } else if (!std::getline(in_, line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool SecretInput::Read(std::string_view name, bool newPassword, std::string& line, std::string& error) {
    const std::string what(name);
    std::string again;
    if (!ReadLine(what, line) || (terminal_ && newPassword && !ReadLine(what + " again", again))) {
        error = (interrupted_ ? "interrupted while reading " : "no line on standard input for ") + what;
        return false;
    }
    if (terminal_ && newPassword && again != line) {
        error = "the two entries of " + what + " differ";
        return false;
    }
    return true;
}

}  // namespace lumenor::cli
