#pragma once
// A UserInterface for tests: answers questions from a script and records every box, wait-dialog
// step and try text in order.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/UserInterface.h"

namespace lumenor::test {

class RecordingUi : public UserInterface {
public:
    void ShowError(std::string_view text) override { Record("error: " + std::string(text)); }
    void ShowInfo(std::string_view text) override { Record("info: " + std::string(text)); }
    bool AskYesNo(std::string_view text) override;
    void Note(std::string_view text) override { Notes.emplace_back(text); }

    void StartWaitDialog(std::string_view step) override;
    void StopWaitDialog() override { waitVisible_ = false; }
    void SetTryText(std::string_view text) override { Record("try: " + std::string(text)); }
    void SetProgress(int percent) override { Progress.push_back(percent); }
    bool WaitVisible() const override { return waitVisible_; }
    bool Cancelled() const override { return cancelled_; }
    void SetCancelled(bool value) override { cancelled_ = value; }
    void DisableOnStart() override { Record("disable"); }
    void EnableOnStop() override { Record("enable"); }
    void ProcessEvents() override {
        if (OnProcessEvents) OnProcessEvents(*this);
    }

    // Only the boxes (error, info, question), in order.
    std::vector<std::string> Boxes() const;
    // Only the try texts of the wait dialog ("try: Попытка 1", ...), in order.
    std::vector<std::string> Tries() const;

    std::deque<bool> Answers;  // for AskYesNo; an empty script answers No
    std::vector<std::string> Events;
    std::vector<std::string> Notes;
    std::vector<int> Progress;
    std::function<void(RecordingUi&)> OnProcessEvents;

private:
    void Record(std::string event) { Events.push_back(std::move(event)); }
    bool waitVisible_ = false;
    bool cancelled_ = false;
};

}  // namespace lumenor::test
