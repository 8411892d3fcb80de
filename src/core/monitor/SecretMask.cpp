/*
 * Works out which bytes of a heard or logged frame must be hidden. Read walks the wire bytes once,
 * giving each its plain position and judging whether the framing can be relied on. SecretMask then
 * picks between the exact mask of the command table and the blanket mask of FromDataOn, and lays
 * the result over the mask it was given.
 */
#include "monitor/SecretMask.h"

#include <algorithm>
#include <optional>

#include "base/ExchangeLog.h"
#include "link/CommandTable.h"
#include "link/FrameCodec.h"
#include "link/SecretFields.h"

namespace lumenor {
namespace {

// Origins holds one entry per wire byte, so it can be indexed like the frame itself.
struct Layout {
    std::vector<std::size_t> Origins;
    std::optional<std::size_t> Marker;  // the plain position of the data end marker
    bool Sound = true;                  // every byte stands where the encoder puts it
};

bool IsFraming(std::uint8_t b) {
    return b == StartByte || b == DataEndMarker || b == EndByte || b == EscapeByte;
}

// Positions are counted as the decoder counts them, so they name the same data bytes it reads.
Layout Read(std::span<const std::uint8_t> frame, std::span<const std::uint8_t> given) {
    const auto is = [&](std::size_t i, std::uint8_t m) { return i < given.size() && given[i] == m; };
    Layout l;
    std::size_t next = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // An omitted byte is the second half of a pair already counted, so it repeats the position
        // before it and next does not move. The first byte has nothing before it, hence i > 0.
        if (i > 0 && is(i, LogOmitted)) {
            l.Origins.push_back(l.Origins.back());
            continue;
        }
        const std::size_t at = next++;
        l.Origins.push_back(at);
        if (i < 2 || is(i, LogMasked)) continue;  // the start and kind bytes are never escaped
        const std::uint8_t b = frame[i];
        if (b == EscapeByte) {
            // A pair is an escape byte followed by a value up to 3. With a pair at bytes 5 and 6
            // both get position 5, and byte 7 gets 6.
            const bool pair = i + 1 < frame.size() && frame[i + 1] <= 3 && !is(i + 1, LogMasked);
            if (pair) {
                l.Origins.push_back(at);
                ++i;
            }
            l.Sound = l.Sound && pair;
            continue;
        }
        if (b == DataEndMarker && at >= DataPos && !l.Marker) {
            l.Marker = at;
            continue;
        }
        // The end byte is expected three positions after the marker and as the last byte of the
        // frame. Any other bare framing byte, or anything further on, makes the positions
        // doubtful.
        const bool end = l.Marker && at == *l.Marker + 3 && b == EndByte && i + 1 == frame.size();
        if ((IsFraming(b) && !end) || (l.Marker && at > *l.Marker + 3)) l.Sound = false;
    }
    return l;
}

// Everything from the data on, one "**" per position, but for an end byte after the marker.
std::vector<std::uint8_t> FromDataOn(std::span<const std::uint8_t> frame, const Layout& l) {
    std::vector<std::uint8_t> mask(frame.size(), LogShown);
    const std::vector<std::size_t>& o = l.Origins;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (o[i] < DataPos) continue;
        const bool pairHalf = i > 0 && o[i - 1] == o[i];
        // Without a marker the last byte may still be data, so it is hidden even if it looks like
        // an end byte.
        if (l.Marker && !pairHalf && i + 1 == frame.size() && frame[i] == EndByte) continue;
        mask[i] = pairHalf ? LogOmitted : LogMasked;
    }
    return mask;
}

}  // namespace

std::vector<std::size_t> WireOrigins(std::span<const std::uint8_t> frame, std::span<const std::uint8_t> given) {
    return Read(frame, given).Origins;
}

std::vector<std::uint8_t> SecretMask(std::span<const std::uint8_t> frame, std::uint8_t code,
                                     std::span<const std::uint8_t> given, bool spoilt) {
    std::vector<std::uint8_t> mask(frame.size(), LogShown);
    std::copy_n(given.begin(), std::min(given.size(), frame.size()), mask.begin());
    const CommandInfo* info = FindCommand(code);
    const Layout l = Read(frame, given);
    // The marker is only accepted from DataPos on, so this subtraction cannot wrap below zero.
    const std::size_t dataLength = l.Marker ? *l.Marker - DataPos : 0;
    // An unknown code or a frame without its marker never fits; AnyLength accepts whatever length
    // the data has.
    const bool fits = info && l.Marker &&
                      (info->RequestLength == AnyLength || dataLength == static_cast<std::size_t>(info->RequestLength));
    const bool secret = info && !info->Secret.Empty();
    if (!secret && (fits || !spoilt || !l.Marker)) return mask;
    // The table's mask is laid out by position, so it is used only when the positions are sound
    // and the length is the command's own.
    const std::vector<std::uint8_t> table =
        secret && l.Sound && fits ? RequestLogMask(code, dataLength, l.Origins) : FromDataOn(frame, l);
    // Bytes the given mask already hides keep their mark; the table can only hide more.
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i] == LogShown) mask[i] = table[i];
    return mask;
}

}  // namespace lumenor
