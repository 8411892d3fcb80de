#include "app/Addressing.h"

namespace lumenor {

MeterTarget FirstTarget(AddressingMode mode, std::uint32_t serialNumber, std::uint32_t systemNumber) {
    switch (mode) {
        case AddressingMode::SerialNumber: return MeterTarget::BySerial(serialNumber);
        case AddressingMode::SystemNumber: return MeterTarget::BySystem(systemNumber);
        case AddressingMode::Discovered: break;
    }
    return MeterTarget::BySerial(0);
}

AddressingMode ModeOf(const MeterTarget& target) {
    return target.Kind == KindSystem ? AddressingMode::SystemNumber : AddressingMode::SerialNumber;
}

MeterTarget CheckedTarget(const MeterTarget& first, AddressingMode mode, std::uint32_t reportedSerial) {
    switch (mode) {
        case AddressingMode::SerialNumber: return first;
        case AddressingMode::SystemNumber: {
            MeterTarget checked = first;
            checked.AnswerSerial = reportedSerial;
            return checked;
        }
        case AddressingMode::Discovered: break;
    }
    return MeterTarget::BySerial(reportedSerial);
}

}  // namespace lumenor
