#pragma once
// A serial port without a line, for the fuzzers: every request written to it is answered at once
// with a well-formed answer frame that carries the data field the fuzzer chose.
#include <cstdint>
#include <vector>

namespace lumenor::fuzz {

// The data field of every answer from now on.
void SetAnswerData(std::vector<std::uint8_t> data);

}  // namespace lumenor::fuzz
