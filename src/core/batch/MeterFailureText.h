#pragma once
// Why a meter was not read, in the words of a table that lists the meters of a line.
#include <string_view>

#include "batch/BatchRunner.h"

namespace lumenor {

std::string_view MeterFailureText(MeterFailure failure);

}  // namespace lumenor
