#pragma once
// How a round over many meters is getting on, in the words of its dialog: how long a meter took,
// and how long the meters still to read will take at the pace so far.
#include <chrono>
#include <cstddef>
#include <string>

namespace lumenor {

// Seconds with one decimal: "8.5".
std::string MeterTimeText(std::chrono::milliseconds took);

// "осталось около M:SS" for the meters not yet read, at the average time of those done; empty
// before the first meter has ended, and once none is left.
std::string TimeLeftText(std::chrono::milliseconds elapsed, std::size_t done, std::size_t total);

}  // namespace lumenor
