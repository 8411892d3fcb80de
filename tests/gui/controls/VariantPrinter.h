#pragma once
// Readable failure messages for typed values.
#include <ostream>

#include "controls/Variant.h"

namespace lumenor {

inline void PrintTo(const TVariant& v, std::ostream* os) { *os << "{type " << v.Type() << ": " << v.ToText() << "}"; }

}  // namespace lumenor
