#pragma once
// How the requests of an operation find their meter. The settings file keeps the mode as its
// number; a number no mode has addresses requests as the first mode does.
#include <cstdint>

#include "link/Exchange.h"

namespace lumenor {

enum class AddressingMode : int {
    Discovered = 0,    // "Режим 1": the check goes to address 0, the rest to the serial number it reports
    SerialNumber = 1,  // "Режим 2": every request goes to the serial number set
    SystemNumber = 2,  // "Режим 3": every request goes by the system number set
};

// The meter an operation starts with: the check's target, and every later request's unless the
// mode learns the serial number from the check.
MeterTarget FirstTarget(AddressingMode mode, std::uint32_t serialNumber, std::uint32_t systemNumber);

// The mode whose requests go as target's do (a target by serial number: the second mode).
AddressingMode ModeOf(const MeterTarget& target);

// The target after the check, given the serial number the meter answered with: in the first mode
// every later request goes to it, and by system number every later answer must carry it.
MeterTarget CheckedTarget(const MeterTarget& first, AddressingMode mode, std::uint32_t reportedSerial);

}  // namespace lumenor
