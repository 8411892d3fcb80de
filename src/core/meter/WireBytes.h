/*
 * Serialises integers and byte runs into a growing request buffer; Put returns the object so calls
 * chain in wire order, and Bytes hands out the result.
 */
#pragma once
// Building a request's data field: values travel least significant byte first.
#include <cstdint>
#include <span>
#include <vector>

namespace lumenor {

inline void PutWord(std::uint8_t* at, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class RequestData {
public:
    RequestData& Put(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    RequestData& Put(std::span<const std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The span points into the buffer, so a later Put may invalidate it.
    std::span<const std::uint8_t> Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace lumenor
