#pragma once
// The TCP front as an RFC 2217 gateway: each client gets a fresh telnet server between its bytes and
// the meters.
#include "Rfc2217Server.h"
#include "StreamFilter.h"

namespace lumenor::sim {

class Rfc2217Filter : public StreamFilter {
public:
    void Begin(std::vector<std::uint8_t>&) override { server_ = Rfc2217Server{}; }
    void FromClient(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& toMeters,
                    std::vector<std::uint8_t>& toClient) override {
        server_.FromProgram(bytes, toMeters, toClient);
    }
    void ToClient(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& toClient) override {
        Rfc2217Server::FromMeters(bytes, toClient);
    }

private:
    Rfc2217Server server_;
};

}  // namespace lumenor::sim
