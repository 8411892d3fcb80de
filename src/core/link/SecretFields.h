#pragma once
// Request data bytes that must never reach the exchange log in clear: passwords, and the access
// code (with the challenge logged beside it, it would give the password away to a quick search).
#include <cstddef>
#include <cstdint>

namespace lumenor {

struct DataRange {
    std::size_t From = 0;  // first data byte
    std::size_t To = 0;    // one past the last
    bool Contains(std::size_t pos) const { return pos >= From && pos < To; }
};

// The secret data bytes of a request with this command code; empty for most commands.
DataRange SecretDataBytes(std::uint8_t code);

}  // namespace lumenor
