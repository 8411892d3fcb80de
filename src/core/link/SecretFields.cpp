/*
 * Builds the per-byte masks that keep secrets out of the exchange log. RequestLogMask marks the
 * encoded request by the plain-frame position of each byte, and EchoLogMask carries that mask over
 * to received bytes that repeat the request, so both of its request arguments must come from the
 * same request.
 */
#include "link/SecretFields.h"

#include <algorithm>

#include "base/ExchangeLog.h"
#include "link/CommandTable.h"
#include "link/FrameCodec.h"

namespace lumenor {

DataRange SecretDataBytes(std::uint8_t code) {
    const CommandInfo* info = FindCommand(code);
    return info ? info->Secret : DataRange{};
}

std::vector<std::uint8_t> RequestLogMask(std::uint8_t code, std::size_t dataLength,
                                         std::span<const std::size_t> origins) {
    const DataRange secret = SecretDataBytes(code);
    std::vector<std::uint8_t> mask(origins.size(), LogShown);
    if (secret.From == secret.To) return mask;
    // One byte lies between the data and the checksum: with 4 data bytes, the checksum is at
    // DataPos + 5 and DataPos + 6.
    const std::size_t checksum = DataPos + dataLength + 1;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const std::size_t pos = origins[i];
        // The test against DataPos comes first because the unsigned subtraction would wrap for
        // header bytes.
        const bool hidden = (pos >= DataPos && secret.Contains(pos - DataPos)) || pos == checksum || pos == checksum + 1;
        if (!hidden) continue;
        // An escaped byte gives two neighbours with one origin: the first is masked and the second
        // omitted, so the log does not show that it was escaped.
        mask[i] = i > 0 && origins[i - 1] == pos ? LogOmitted : LogMasked;
    }
    return mask;
}

std::vector<std::uint8_t> EchoLogMask(std::span<const std::uint8_t> received, std::span<const std::uint8_t> request,
                                      std::span<const std::uint8_t> requestMask) {
    if (std::all_of(requestMask.begin(), requestMask.end(), [](std::uint8_t m) { return m == LogShown; })) return {};
    const std::size_t shown = std::min(request.size(), requestMask.size());
    std::vector<std::uint8_t> mask(received.size(), LogShown);
    for (std::size_t i = 0; i < received.size();) {
        // The longest stretch of the request that starts here; the request's own start wins a tie.
        std::size_t from = 0, length = 0;
        for (std::size_t j = 0; j < shown; ++j) {
            std::size_t n = 0;
            while (i + n < received.size() && j + n < shown && received[i + n] == request[j + n]) ++n;
            if (n > length) from = j, length = n;
        }
        const bool anchored = from == 0 || from + length == shown;  // the request's start or its end
        // A length of 0 ends here too, so the scan still moves on by one byte.
        if (length < (anchored ? 2u : 3u)) {
            ++i;
            continue;
        }
        for (std::size_t n = 0; n < length; ++n) mask[i + n] = requestMask[from + n];
        // A stretch that begins inside an escape pair keeps one "**" for the pair's half it holds.
        if (mask[i] == LogOmitted) mask[i] = LogMasked;
        i += length;
    }
    return mask;
}

}  // namespace lumenor
