#pragma once
// Small pieces the pages share: two-digit fields, the kept list row and the state-word check boxes.
#include <cstdint>
#include <cstdio>
#include <string>

#include "link/ValueNames.h"

namespace lumenor {

inline std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

// The row of a list to select after a refresh: the previous one while it exists, else the first
// (-1 for none).
inline int KeptRow(int previous, int rows) {
    if (rows <= 0) return -1;
    return previous >= 0 && previous < rows ? previous : 0;
}

// A check box that shows one bit of the state word, captioned with the bit's name.
struct StateBox {
    const char* Control;
    std::uint32_t Bit;
    const char* Tail = " ";  // most of the captions end in a blank
    std::string Caption() const { return std::string(StateBitName(Bit)) + Tail; }
};

}  // namespace lumenor
