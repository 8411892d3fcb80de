#pragma once
// Little-endian values in request and answer data, and the BCD form of the energy registers.
#include <cstdint>
#include <span>
#include <vector>

namespace lumenor::sim {

using Data = std::span<const std::uint8_t>;
using Bytes = std::vector<std::uint8_t>;

inline std::uint64_t Le(Data d, std::size_t pos, int size) {
    std::uint64_t x = 0;
    for (int i = size - 1; i >= 0; --i) x = x << 8 | (pos + i < d.size() ? d[pos + i] : 0);
    return x;
}

inline void PutLe(Bytes& v, std::uint64_t x, int size) {
    for (int i = 0; i < size; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

inline void PutBytes(Bytes& v, Data d) { v.insert(v.end(), d.begin(), d.end()); }

// Eight packed decimal digits of a value in hundredths (higher digits are lost).
inline std::uint32_t ToBcd(std::uint32_t value) {
    std::uint32_t bcd = 0;
    for (int nibble = 0; nibble < 8; ++nibble, value /= 10) bcd |= (value % 10) << (4 * nibble);
    return bcd;
}

}  // namespace lumenor::sim
