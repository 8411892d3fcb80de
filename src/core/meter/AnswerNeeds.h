#pragma once
// How much of an answer's data field a command needs: the fields it exists for. A well-framed
// answer cut short of them (a clock answer without the clock) did not answer the request, however
// correct its checksum, and is taken as a bad answer rather than read as zeros.
#include <cstddef>
#include <cstdint>
#include <span>

namespace lumenor {

// The data bytes the answer to the request must hold; 0 for a command that takes what comes (the
// check, whose answer names the meter in its address, and the archives, whose records run on).
std::size_t NeededAnswerLength(std::uint8_t code, std::span<const std::uint8_t> request);

}  // namespace lumenor
