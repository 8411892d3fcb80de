/*
 * Answers questions from the script and filters the recorded events by their prefixes. Boxes and
 * Tries find entries only by the text that Record was given, so a prefix changed in one place must
 * change in the other.
 */
#include "support/RecordingUi.h"

namespace lumenor::test {

bool RecordingUi::AskYesNo(std::string_view text) {
    // With Answers holding one true, the first question gets yes and the second no.
    const bool answer = !Answers.empty() && Answers.front();
    if (!Answers.empty()) Answers.pop_front();
    Record("question: " + std::string(text) + (answer ? " -> yes" : " -> no"));
    return answer;
}

void RecordingUi::StartWaitDialog(std::string_view step) {
    // A cancellation set before the dialog starts is forgotten here.
    cancelled_ = false;
    waitVisible_ = true;
    Record("wait: " + std::string(step));
}

std::vector<std::string> RecordingUi::Boxes() const {
    std::vector<std::string> boxes;
    for (const std::string& e : Events)
        if (e.rfind("error: ", 0) == 0 || e.rfind("info: ", 0) == 0 || e.rfind("question: ", 0) == 0)
            boxes.push_back(e);
    return boxes;
}

std::vector<std::string> RecordingUi::Tries() const {
    std::vector<std::string> tries;
    for (const std::string& e : Events)
        if (e.starts_with("try: ")) tries.push_back(e);
    return tries;
}

}  // namespace lumenor::test
