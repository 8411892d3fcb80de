#pragma once
// The one place that turns a line address into a line: a new carrier is one more case here.
#include <memory>

#include "link/Line.h"
#include "link/LineAddress.h"
#include "link/LineSettings.h"

namespace lumenor {

// The line the address stands for, with the settings' speed and [Ports] map.
std::unique_ptr<Line> MakeLine(const LineAddress& address, const LineSettings& settings);

}  // namespace lumenor
