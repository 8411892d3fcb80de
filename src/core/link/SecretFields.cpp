#include "link/SecretFields.h"

#include "base/ExchangeLog.h"
#include "link/FrameCodec.h"

namespace lumenor {

DataRange SecretDataBytes(std::uint8_t code) {
    struct Entry {
        std::uint8_t Code;
        DataRange Range;
    };
    static constexpr Entry Table[] = {
        {0x02, {1, 5}},    // open access: the access code
        {0x15, {0, 8}},    // personal password, level 1
        {0x16, {0, 8}},    // personal password, level 2
        {0x26, {2, 18}},   // group address check: both group passwords
        {0x40, {0, 16}},   // group password 1: authorising and new password
        {0x41, {0, 16}},   // group password 2
        {0x42, {0, 8}},    // group commands: the authorising group password
        {0x43, {0, 8}},
        {0x44, {0, 8}},
        {0x45, {0, 8}},
    };
    for (const Entry& e : Table)
        if (e.Code == code) return e.Range;
    return {};
}

std::vector<std::uint8_t> RequestLogMask(std::uint8_t code, std::size_t dataLength,
                                         std::span<const std::size_t> origins) {
    const DataRange secret = SecretDataBytes(code);
    std::vector<std::uint8_t> mask(origins.size(), LogShown);
    if (secret.From == secret.To) return mask;
    const std::size_t checksum = DataPos + dataLength + 1;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const std::size_t pos = origins[i];
        const bool hidden = (pos >= DataPos && secret.Contains(pos - DataPos)) || pos == checksum || pos == checksum + 1;
        if (!hidden) continue;
        mask[i] = i > 0 && origins[i - 1] == pos ? LogOmitted : LogMasked;
    }
    return mask;
}

}  // namespace lumenor
