#pragma once
// What sits between the simulator's socket and its meters: a protocol the far end speaks over the
// bytes (a telnet codec, say). Without one, bytes pass unchanged both ways.
#include <cstdint>
#include <span>
#include <vector>

namespace lumenor::sim {

class StreamFilter {
public:
    virtual ~StreamFilter() = default;
    // A new client: whatever was negotiated with the last one is forgotten; what the far end says
    // first (its own offers) goes into toClient.
    virtual void Begin(std::vector<std::uint8_t>& toClient) = 0;
    // Bytes from the client: what of them is for the meters goes into toMeters, what the filter
    // answers itself into toClient.
    virtual void FromClient(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& toMeters,
                            std::vector<std::uint8_t>& toClient) = 0;
    // The meters' bytes as the client is to receive them.
    virtual void ToClient(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& toClient) = 0;
};

}  // namespace lumenor::sim
