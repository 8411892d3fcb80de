#pragma once
// Number patterns as the pages show values: "0.00", "0.0#", "0.##", "0.0#######" ... The point is
// always the decimal separator, whatever the process locale.
#include <string>
#include <string_view>

namespace lumenor {

// Digits before the point: at least as many as the pattern's '0's there. After the point: at least
// the pattern's '0's and at most its '0's and '#'s; halves round away from zero.
std::string FormatFloat(std::string_view pattern, double value);

}  // namespace lumenor
