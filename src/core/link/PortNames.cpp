/*
 * Turns port names into numbers and back, and words the hint for a numbered port from the system's
 * own lookups.
 */
#include "link/PortNames.h"

#include "link/LineAddress.h"

namespace lumenor {

int ComNameNumber(std::string_view name) {
    const std::optional<LineAddress> address = ParseLineAddress(name);
    return address ? address->ComNumber : 0;
}

std::string ChosenPortName(const LineSettings& line) {
    // A path wins over a number when both are set; a number of 0 or less chooses no port.
    if (!line.PortPath.empty()) return line.PortPath;
    return line.ComPort > 0 ? "COM" + std::to_string(line.ComPort) : std::string();
}

std::string PortHint(int number, const std::map<int, std::string>& ports) {
    const std::string device = ResolvePortDevice("COM" + std::to_string(number), ports);
    const std::string description = DeviceDescription(device);
    return description.empty() ? device : device + " (" + description + ")";
}

}  // namespace lumenor
