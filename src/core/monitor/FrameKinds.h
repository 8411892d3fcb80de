#pragma once
// Every frame kind that travels on the line: requests by serial or system number, group requests,
// and the meter's answers.
#include <cstdint>

#include "link/FrameCodec.h"

namespace lumenor {

inline constexpr std::uint8_t LineKinds[] = {KindSerial, KindSystem, KindGroup, KindAnswer, KindAnswerAlt};

}  // namespace lumenor
