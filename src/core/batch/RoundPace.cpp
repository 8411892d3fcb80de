#include "batch/RoundPace.h"

namespace lumenor {

std::string MeterTimeText(std::chrono::milliseconds took) {
    const long long tenths = (took.count() + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string TimeLeftText(std::chrono::milliseconds elapsed, std::size_t done, std::size_t total) {
    if (done == 0 || done >= total) return {};
    const long long perMeter = elapsed.count() / static_cast<long long>(done);
    const long long seconds = (perMeter * static_cast<long long>(total - done) + 999) / 1000;
    const long long s = seconds % 60;
    return "осталось около " + std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace lumenor
