#include "link/LineFactory.h"

#include "link/ChannelDefaults.h"
#include "link/ModemLine.h"
#include "link/PortNames.h"
#include "link/Rfc2217LineFactory.h"
#include "link/SerialLine.h"
#include "link/TcpLine.h"

namespace lumenor {

std::unique_ptr<Line> MakeLine(const LineAddress& address, const LineSettings& settings) {
    switch (address.Kind) {
        case LineKind::Serial: {
            auto serial = std::make_unique<SerialLine>(ResolvePortDevice(address.Text, settings.PortDevices),
                                                       settings.ComSpeed);
            if (!Dialled(address, settings.Channel)) return serial;
            const ChannelSettings& c = settings.Channel;
            const SerialLine* port = serial.get();  // owned by the modem line, which owns the probe too
            return std::make_unique<ModemLine>(
                std::move(serial),
                ModemLine::Dial{address.Text, c.DialNumber, c.ModemInit, ChannelConnectS(address, c),
                                ChannelLatencyMs(address, c), [port] { return port->CarrierDetect(); }});
        }
        case LineKind::Tcp:
        case LineKind::Listen:
            return std::make_unique<TcpLine>(address, settings);
        case LineKind::Rfc2217:
            // The gateway's serial side is set and purged through telnet over the plain connection.
            return MakeRfc2217Line(std::make_unique<TcpLine>(address, settings), address);
    }
    return nullptr;
}

}  // namespace lumenor
