#pragma once
// A user interface with nothing to show: boxes and the wait dialog are not part of the cost.
// Questions are answered yes so that no operation stops half-way.
#include <functional>

#include "base/UserInterface.h"

namespace lumenor::bench {

class QuietUi : public UserInterface {
public:
    void ShowError(std::string_view text) override { errors_ += std::string(text) + "\n"; }
    void ShowInfo(std::string_view) override {}
    bool AskYesNo(std::string_view) override { return true; }
    void StartWaitDialog(std::string_view) override { visible_ = true; }
    void StopWaitDialog() override { visible_ = false; }
    void SetTryText(std::string_view) override {}
    void SetProgress(int) override {}
    bool WaitVisible() const override { return visible_; }
    bool Cancelled() const override { return false; }
    void SetCancelled(bool) override {}
    // A widget benchmark runs its event loop here, as the window does while it waits.
    void ProcessEvents() override {
        if (OnProcessEvents) OnProcessEvents();
    }

    std::function<void()> OnProcessEvents;

    const std::string& Errors() const { return errors_; }

private:
    bool visible_ = false;
    std::string errors_;
};

}  // namespace lumenor::bench
