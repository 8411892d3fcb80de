#pragma once
// The figures a channel takes when the person set none: a gateway answers within half a second
// more than the meter, a modem's network within two seconds.
#include "link/LineAddress.h"
#include "link/LineSettings.h"

namespace lumenor {

inline constexpr int GatewayLatencyMs = 500;
inline constexpr int ModemLatencyMs = 2000;
inline constexpr int NetworkConnectS = 10;
inline constexpr int ModemConnectS = 60;

// What the person may set: the command line and the window's channel take the same ranges.
inline constexpr int MostLatencyMs = 60000;
inline constexpr int MostConnectS = 3600;
inline constexpr int MostWaitCallS = 86400;

inline bool Dialled(const LineAddress& address, const ChannelSettings& channel) {
    return address.Kind == LineKind::Serial && !channel.DialNumber.empty();
}

// What the carrier adds to every answer's time limit.
inline int ChannelLatencyMs(const LineAddress& address, const ChannelSettings& channel) {
    if (channel.LatencyMs) return *channel.LatencyMs;
    if (Dialled(address, channel) || address.Kind == LineKind::Listen) return ModemLatencyMs;
    return address.Network() ? GatewayLatencyMs : 0;
}

// How long connecting (or dialling) may take, in seconds.
inline int ChannelConnectS(const LineAddress& address, const ChannelSettings& channel) {
    if (channel.ConnectTimeoutS) return *channel.ConnectTimeoutS;
    return Dialled(address, channel) ? ModemConnectS : NetworkConnectS;
}

}  // namespace lumenor
