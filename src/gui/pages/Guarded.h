#pragma once
// A button's operation, so that nothing it throws reaches the event loop: the person gets a box
// instead (the operation runner has already closed the port and enabled the window).
#include <exception>
#include <functional>
#include <string>

#include "app/Session.h"
#include "base/UserInterface.h"

namespace lumenor {

inline void Guarded(UserInterface& ui, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        ui.ShowError(std::string("Ошибка: ") + e.what());
    } catch (...) {
        ui.ShowError("Ошибка");
    }
}

// The same for an operation on a meter: its requests go where address (page 1's fields) says.
inline void GuardedOnMeter(Session& s, const std::function<AddressChoice()>& address,
                           const std::function<void()>& action) {
    Guarded(s.Ui, [&] {
        const Addressed scope(s, address ? address() : AddressChoice{});
        action();
    });
}

}  // namespace lumenor
