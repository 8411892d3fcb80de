/*
 * Fills the caller's tm through localtime_r; a null return means failure.
 */
#include "base/LocalTime.h"

namespace lumenor {

bool ToLocalTime(std::time_t moment, std::tm& local) { return ::localtime_r(&moment, &local) != nullptr; }

}  // namespace lumenor
