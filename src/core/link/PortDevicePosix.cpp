// What a port name stands for here: the serial devices present, in a fixed order.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "link/PortNames.h"

namespace lumenor {
namespace {

// Sorted by the number and not the text, so ttyUSB2 comes before ttyUSB10. If /dev cannot be
// opened, ec takes the error and the list is empty.
std::vector<std::string> DevicesLike(const std::string& prefix) {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Six digits at most keep std::stoi within int; a longer number would make it throw.
        if (!std::all_of(digits.begin(), digits.end(), ::isdigit) || digits.size() > 6) continue;
        found.emplace_back(std::stoi(digits), entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

}  // namespace

std::string ResolvePortDevice(const std::string& name, const std::map<int, std::string>& ports) {
    const int n = ComNameNumber(name);
    if (n == 0) return name;
    // The user's own map goes before the count of devices present.
    if (const auto it = ports.find(n); it != ports.end()) return it->second;
    std::vector<std::string> devices = DevicesLike("ttyUSB");
    const auto acm = DevicesLike("ttyACM");
    devices.insert(devices.end(), acm.begin(), acm.end());
    const std::size_t usb = devices.size();
    if (static_cast<std::size_t>(n) <= usb) return devices[n - 1];
    // With ttyUSB0, ttyUSB3 and ttyACM0 present, COM3 is ttyACM0 and COM4 is ttyS0 (4 - 1 - 3 =
    // 0). Whether that ttyS exists is not looked at here.
    return "/dev/ttyS" + std::to_string(n - 1 - static_cast<int>(usb));
}

}  // namespace lumenor
