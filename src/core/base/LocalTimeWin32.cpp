/*
 * localtime_s takes the result first and returns zero on success.
 */
#include "base/LocalTime.h"

namespace lumenor {

bool ToLocalTime(std::time_t moment, std::tm& local) { return ::localtime_s(&local, &moment) == 0; }

}  // namespace lumenor
