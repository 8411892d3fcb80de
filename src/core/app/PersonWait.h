#pragma once
// The link's waits as the person sees them: the wait dialog's events, its progress and its
// "Прервать" button, looked at only while the dialog is shown, except whether it was pressed.
#include "base/UserInterface.h"
#include "link/ExchangeWait.h"

namespace lumenor {

class PersonWait final : public ExchangeWait {
public:
    explicit PersonWait(UserInterface& ui) : ui_(ui) {}
    bool KeepWaiting() override {
        if (ui_.WaitVisible()) ui_.ProcessEvents();
        return !ui_.Cancelled();
    }
    bool Progress(int percent) override {
        if (!ui_.WaitVisible()) return true;
        ui_.ProcessEvents();
        ui_.SetProgress(percent);
        return !ui_.Cancelled();
    }
    bool Cancelled() const override { return ui_.Cancelled(); }

private:
    UserInterface& ui_;
};

}  // namespace lumenor
