// What Linux says about a serial device: a USB adapter's maker and product from the device tree.
#include <cctype>
#include <filesystem>
#include <fstream>

#include "link/PortNames.h"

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

}  // namespace lumenor
