#include "link/SecretFields.h"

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

}  // namespace lumenor
