#include "base/UserInterface.h"

#include <chrono>
#include <thread>

namespace lumenor {

std::uint32_t UserInterface::TickCount() const {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Delay(UserInterface& ui, std::uint32_t msecs) {
    const std::uint32_t start = ui.TickCount();
    for (;;) {
        ui.ProcessEvents();
        const std::uint32_t elapsed = ui.TickCount() - start;
        if (elapsed >= msecs) break;
        // Sleep in short slices so the button stays responsive without spinning a core.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::uint32_t>(5, msecs - elapsed)));
    }
}

}  // namespace lumenor
