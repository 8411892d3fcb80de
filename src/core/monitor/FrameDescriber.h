#pragma once
// The line monitor's reading of the bytes on the line: split into frames and the noise between
// them, and each frame described in plain words by the table of commands.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "monitor/FrameDescription.h"

namespace lumenor {

// A stretch of the bytes: a frame from its start byte to its end byte (or to where it breaks off),
// or the noise between frames.
struct FramePiece {
    std::size_t From = 0;
    std::size_t To = 0;  // one past the last byte
    bool IsFrame = false;
};

// Splits received or sent bytes with the frame decoder (request and answer kinds alike).
std::vector<FramePiece> SplitFrames(std::span<const std::uint8_t> bytes);
// True when the bytes, from a frame's start byte on, reach the frame's end byte.
bool FrameEnded(std::span<const std::uint8_t> frame);

class FrameDescriber {
public:
    // Describes one frame (its bytes from the start byte on, whole or cut), or noise. mask holds a
    // LogMask per byte as the exchange log hides secrets; a request's secrets are hidden by its
    // command whatever the mask, and so are the bytes that come right after a request cut short
    // before its secrets could end. A field with a hidden byte reads "**", and the description
    // keeps a hidden byte as 0x2A. Requests are remembered, so an answer is read by its request's
    // layout and judged against it.
    FrameDescription Describe(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask = {});

private:
    struct SentRequest {
        std::uint8_t Kind = 0;
        std::uint32_t Address = 0;
        std::uint8_t Code = 0;
        std::vector<std::uint8_t> Data;
        std::vector<std::uint8_t> Frame;  // decoded, to know its echo
    };
    bool AnswersTo(const SentRequest& request, std::uint8_t code, std::uint32_t address) const;
    const SentRequest* RequestFor(std::uint8_t code, std::uint32_t address) const;

    std::map<std::uint32_t, SentRequest> byAddress_;
    std::optional<SentRequest> last_;
    bool lastFollowed_ = false;  // an answer came after the last request
    // The last frame was a request cut short that was, or may have been, carrying a secret: the
    // noise after it may be the rest of it.
    bool afterCutSecret_ = false;
};

}  // namespace lumenor
