#pragma once
// The broken-down local time of a moment, thread-safe (LocalTimePosix.cpp, LocalTimeWin32.cpp).
#include <ctime>

namespace lumenor {

bool ToLocalTime(std::time_t moment, std::tm& local);

}  // namespace lumenor
