#pragma once
// The secrets of a frame heard on a line or read from a log that masked nothing: hidden by what the
// table of commands says a request with its code carries, byte for byte as the exchange log hides
// them when it sends that request.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumenor {

// The plain-frame position every byte of a frame stands for (its start byte at 0), as the frame
// decoder reads them: an escape pair is one position, and so is a byte the given mask hides (a log
// keeps one "**" for a hidden escape pair) or the omitted half of a pair.
std::vector<std::size_t> WireOrigins(std::span<const std::uint8_t> frame, std::span<const std::uint8_t> given = {});

// A LogMask per byte of a request or group frame with this command code (from its start byte on,
// whole or cut), on top of the mask given with it. A frame whose bytes stand where the encoder
// puts them is hidden as the log hides it; one whose positions are in doubt (cut short, a broken
// escape, a data field of another length than the command's) hides everything from its data on,
// but for its end byte: more than the log would, never less. A spoilt frame (a wrong checksum or
// escape) whose data does not fit its command may have had its code spoilt: whatever its code, it
// is hidden from its data on.
std::vector<std::uint8_t> SecretMask(std::span<const std::uint8_t> frame, std::uint8_t code,
                                     std::span<const std::uint8_t> given = {}, bool spoilt = false);

}  // namespace lumenor
