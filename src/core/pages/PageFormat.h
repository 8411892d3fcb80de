#pragma once
// Small pieces the pages share: two-digit fields and the state-word check boxes.
#include <cstdint>
#include <cstdio>
#include <string>

namespace lumenor {

inline std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

// A check box that shows one bit of the state word.
struct StateBox {
    const char* Control;
    const char* Caption;
    std::uint32_t Bit;
};

}  // namespace lumenor
