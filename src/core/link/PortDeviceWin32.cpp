// What a port name stands for on Windows.
#include "link/PortNames.h"

namespace lumenor {

std::string ResolvePortDevice(const std::string& name, const std::map<int, std::string>& ports) {
    const int n = ComNameNumber(name);
    if (n == 0) return name;
    if (const auto it = ports.find(n); it != ports.end()) return it->second;
    // The device namespace form also reaches ports numbered above 9.
    return "\\\\.\\COM" + std::to_string(n);
}

}  // namespace lumenor
