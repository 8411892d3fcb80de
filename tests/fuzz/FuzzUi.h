#pragma once
// A person who answers nothing and a clock that runs a second per look, so that an answer the
// exchange refuses ends its wait at once instead of after the real time limit.
#include "base/UserInterface.h"

namespace lumenor::fuzz {

class FuzzUi : public UserInterface {
public:
    void ShowError(std::string_view) override {}
    void ShowInfo(std::string_view) override {}
    bool AskYesNo(std::string_view) override { return false; }
    void StartWaitDialog(std::string_view) override {}
    void StopWaitDialog() override {}
    void SetTryText(std::string_view) override {}
    void SetProgress(int) override {}
    bool WaitVisible() const override { return false; }
    bool Cancelled() const override { return false; }
    void SetCancelled(bool) override {}
    void ProcessEvents() override {}
    std::uint32_t TickCount() const override { return ticks_ += 1000; }

private:
    mutable std::uint32_t ticks_ = 0;
};

}  // namespace lumenor::fuzz
