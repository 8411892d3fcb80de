#pragma once
// Frames as they travel, built with the program's own encoder, for the monitor's tests.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "link/FrameCodec.h"
#include "monitor/FrameDescription.h"
#include "support/Bytes.h"

namespace lumenor::test {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline Bytes Wire(std::uint8_t kind, std::uint32_t address, std::uint8_t code, const Bytes& data,
                  std::vector<std::size_t>* origins = nullptr) {
    const std::vector<std::uint8_t> plain = BuildPlainFrame(kind, address, code, data);
    Bytes out;
    CheckOutBuffer(plain, data.size(), out, origins);
    return out;
}

inline Fields FieldsOf(const FrameDescription& d) {
    Fields fields;
    for (const DescribedField& f : d.Fields) fields.emplace_back(f.Name, f.Value);
    return fields;
}

}  // namespace lumenor::test
