#include "link/PortNames.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "link/LineAddress.h"

namespace lumenor {
namespace {

std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

}  // namespace

int ComNameNumber(std::string_view name) {
    const std::optional<LineAddress> address = ParseLineAddress(name);
    return address ? address->ComNumber : 0;
}

std::string ChosenPortName(const LineSettings& line) {
    if (!line.PortPath.empty()) return line.PortPath;
    return line.ComPort > 0 ? "COM" + std::to_string(line.ComPort) : std::string();
}

std::string DeviceDescription(const std::string& device) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path real = fs::canonical(device, ec);
    if (ec) return {};
    // A USB adapter's product name sits a few levels above its tty in the device tree.
    fs::path node = fs::canonical(fs::path("/sys/class/tty") / real.filename() / "device", ec);
    for (int level = 0; !ec && level < 4 && !node.empty() && node != node.root_path(); ++level) {
        const std::string product = FirstLine(node / "product");
        if (!product.empty()) {
            const std::string maker = FirstLine(node / "manufacturer");
            return maker.empty() ? product : maker + " " + product;
        }
        node = node.parent_path();
    }
    return {};
}

std::string PortHint(int number, const std::map<int, std::string>& ports) {
    const std::string device = ResolvePortDevice("COM" + std::to_string(number), ports);
    const std::string description = DeviceDescription(device);
    return description.empty() ? device : device + " (" + description + ")";
}

}  // namespace lumenor
