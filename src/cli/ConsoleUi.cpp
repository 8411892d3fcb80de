#include "ConsoleUi.h"

#include <ostream>

namespace lumenor::cli {

std::atomic<bool> ConsoleUi::InterruptRequested{false};

std::string OneLine(std::string_view text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Skips the LF of a CR LF pair, so "a\r\nb" becomes "a b" with one blank, while "\n\n"
            // gives two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += ' ';
        } else {
            line += text[i];
        }
    }
    return line;
}

ConsoleUi::ConsoleUi(std::ostream& err, bool answerYes, bool showProgress)
    : err_(err), answerYes_(answerYes), showProgress_(showProgress) {}

void ConsoleUi::Line(std::string_view kind, std::string_view text) {
    if (showProgress_ && waitVisible_) err_ << "\r\033[K";
    err_ << kind << ": ";
    if (!subject_.empty()) err_ << subject_ << ": ";
    err_ << OneLine(text) << std::endl;
}

void ConsoleUi::ShowError(std::string_view text) { Line("error", text); }
void ConsoleUi::ShowInfo(std::string_view text) { Line("info", text); }
void ConsoleUi::Note(std::string_view text) { Line("note", text); }

bool ConsoleUi::AskYesNo(std::string_view text) {
    Line("question", std::string(text) + (answerYes_ ? " -> yes" : " -> no"));
    // Stays set for the life of the object, as Outcome reads it after the operation has ended.
    if (!answerYes_) answeredNo_ = true;
    return answerYes_;
}

void ConsoleUi::StartWaitDialog(std::string_view step) {
    // A cancellation left from an earlier step must not stop this one.
    cancelled_ = false;
    waitVisible_ = true;
    step_ = step;
    SetProgress(0);
}

void ConsoleUi::StopWaitDialog() {
    if (showProgress_ && waitVisible_) err_ << "\r\033[K" << std::flush;
    waitVisible_ = false;
}

void ConsoleUi::SetTryText(std::string_view text) {
    if (showProgress_ && waitVisible_) err_ << "\r\033[K" << step_ << " " << text << std::flush;
}

void ConsoleUi::SetProgress(int) {}

void ConsoleUi::Progress(std::string_view text) {
    if (showProgress_) err_ << text << std::endl;
}

void ConsoleUi::ProcessEvents() {
    // The exchange clears the flag as it reads it, so one interrupt cancels once.
    if (InterruptRequested.exchange(false)) cancelled_ = true;
}

}  // namespace lumenor::cli
