#pragma once
// The error bits a meter returns with a flagged answer, and what each means to the user.
#include <cstdint>
#include <span>
#include <string_view>

#include "base/UserInterface.h"

namespace lumenor {

struct DeviceErrorBit {
    std::uint32_t Mask;
    std::string_view Message;
};

// In the order the boxes are shown; other bits have no message.
std::span<const DeviceErrorBit> DeviceErrorBits();

// One error box per known bit of errorCode, in table order.
void ShowErrorMessage(UserInterface& ui, std::uint32_t errorCode);

}  // namespace lumenor
