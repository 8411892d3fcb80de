#pragma once
// The wire frame: start byte, frame kind, 4-byte address, command code, data, data end marker,
// 16-bit checksum, end byte. Four byte values have a framing meaning and travel as escape pairs
// inside a frame. Pure byte transformations, no I/O.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lumenor {

inline constexpr std::uint8_t StartByte = 0xF7;
inline constexpr std::uint8_t DataEndMarker = 0x83;
inline constexpr std::uint8_t EndByte = 0x8C;
inline constexpr std::uint8_t EscapeByte = 0x80;

inline constexpr std::uint8_t KindSerial = 0x50;  // request addressed by serial number
inline constexpr std::uint8_t KindSystem = 0x51;  // request addressed by system number
inline constexpr std::uint8_t KindGroup = 0x52;   // request addressed to a group
inline constexpr std::uint8_t KindAnswer = 0xA0;
inline constexpr std::uint8_t KindAnswerAlt = 0xA1;

inline constexpr std::size_t FrameOverhead = 11;      // plain frame = data + 11 bytes
inline constexpr std::size_t CommandPos = 6;
inline constexpr std::size_t DataPos = 7;
inline constexpr std::size_t MaxDecodedFrame = 1024;  // the exchange never reads more bytes than this

// Decoder states (bits 0..7 of the result word).
enum DecoderState : std::uint8_t {
    NoStart = 0,
    AddressRead = 1,
    CommandRead = 2,
    MarkerRead = 3,
    BadChecksumField = 4,
    BadChecksum = 5,
    Complete = 6,
};
inline constexpr std::uint32_t ErrorFlagBit = 1u << 24;

inline int StateOf(std::uint32_t result) { return static_cast<int>(result & 0xFF); }
inline bool HasErrorFlag(std::uint32_t result) { return (result & ErrorFlagBit) != 0; }

// Plain frame with checksum and end-byte placeholders.
std::vector<std::uint8_t> BuildPlainFrame(std::uint8_t kind, std::uint32_t address, std::uint8_t code,
                                          std::span<const std::uint8_t> data);

// Despite its name, the encoder of a request: encodes the plain frame (data length n) for the wire: escapes positions 2..6+n, appends the
// checksum (escaped) and the end byte. Bytes after the data end marker are not read. origins, when
// given, receives for every output byte the plain position it stands for (checksum n+8 and n+9,
// end byte n+10), which lets the log hide secrets whatever their escaping.
bool CheckOutBuffer(std::span<const std::uint8_t> plain, std::size_t dataLength,
                    std::vector<std::uint8_t>& out, std::vector<std::size_t>* origins = nullptr);

// The answer decoder: finds, unescapes and checks the last answer frame (kind 0xA0 or 0xA1) in the bytes received so
// far. Returns the result word: state in bits 0..7; with the error flag, the error code in bits
// 8..23 and bit 24. decoded receives the unescaped frame from its start byte; nothing is ever
// written beyond decoded.size() (a frame that would not fit is treated as broken).
std::uint32_t CheckInBuffer(std::span<const std::uint8_t> received, std::size_t& dataLength,
                            std::span<std::uint8_t> decoded, std::size_t& decodedLength);

// The fewest further bytes that must arrive before CheckInBuffer could find an answer ended
// (complete, or flagged with its checksum read) in the bytes received so far: a lower bound, since
// escape pairs only lengthen a frame.
std::size_t LeastBytesToAnswerEnd(std::span<const std::uint8_t> received);
// The same for a frame of the given kinds (a listener hears requests as well as answers).
std::size_t LeastBytesToFrameEnd(std::span<const std::uint8_t> received, std::span<const std::uint8_t> kinds);

// The same decoder for frames of the given kinds (the simulated meter reads requests with it).
std::uint32_t DecodeFrame(std::span<const std::uint8_t> received, std::span<const std::uint8_t> kinds,
                          std::size_t& dataLength, std::span<std::uint8_t> decoded,
                          std::size_t& decodedLength);

// The shortest start of the bytes after which DecodeFrame (with the given kinds and a decoded buffer
// of MaxDecodedFrame) would report a frame ended, state BadChecksumField or beyond: its length, found
// in one pass, or 0 when no start of them ends a frame.
std::size_t FirstFrameEnd(std::span<const std::uint8_t> received, std::span<const std::uint8_t> kinds);

}  // namespace lumenor
