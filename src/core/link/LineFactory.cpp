#include "link/LineFactory.h"

#include "link/PortNames.h"
#include "link/SerialLine.h"
#include "link/TcpLine.h"

namespace lumenor {

std::unique_ptr<Line> MakeLine(const LineAddress& address, const LineSettings& settings) {
    switch (address.Kind) {
        case LineKind::Serial:
            return std::make_unique<SerialLine>(ResolvePortDevice(address.Text, settings.PortDevices),
                                                settings.ComSpeed);
        case LineKind::Tcp:
        case LineKind::Listen:
            return std::make_unique<TcpLine>(address, settings);
        case LineKind::Rfc2217:
            break;
    }
    return nullptr;
}

}  // namespace lumenor
