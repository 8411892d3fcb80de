#pragma once
// What one request/answer exchange takes and gives: the meter it goes to, the request, the decoded
// answer, and how the exchange ended.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "link/FieldLayout.h"
#include "link/FrameCodec.h"

namespace lumenor {

// The highest serial or system number a meter can be given and addressed by.
inline constexpr std::uint32_t HighestAddress = 4294967294u;

// The meter a request goes to: a frame kind (by serial or by system number) and the address.
struct MeterTarget {
    std::uint8_t Kind = KindSerial;
    std::uint32_t Address = 0;
    // By system number: the serial number the meter's answers carry, once its check has told it
    // (0 while unknown: any answer is taken).
    std::uint32_t AnswerSerial = 0;

    static MeterTarget BySerial(std::uint32_t serial) { return {KindSerial, serial}; }
    static MeterTarget BySystem(std::uint32_t system) { return {KindSystem, system}; }
    bool operator==(const MeterTarget&) const = default;
};

struct ExchangeRequest {
    std::uint8_t Code = 0;
    std::span<const std::uint8_t> Data;
    MeterTarget Target;
    int TimeoutMs = 0;
};

// A decoded answer. Data positions past the answer's data field read as 0, so a short answer
// leaves the fields it lacks at zero instead of reading its own trailer as values.
struct Answer {
    std::array<std::uint8_t, MaxDecodedFrame> Bytes{};
    std::size_t Length = 0;
    std::size_t DataLength = 0;

    std::uint8_t At(std::size_t framePos) const {
        const std::size_t end = framePos < DataPos ? Length : std::min(Length, DataPos + DataLength);
        return framePos < end ? Bytes[framePos] : 0;
    }
    // The address field: the serial number of the meter that answered.
    std::uint32_t Address() const;
    // Little-endian values at data positions (data byte 0 is frame position 7).
    std::uint8_t Byte(std::size_t dataPos) const { return At(DataPos + dataPos); }
    std::uint16_t Word(std::size_t dataPos) const;
    std::uint32_t Dword(std::size_t dataPos) const;
    std::uint64_t Value(std::size_t dataPos, std::size_t size) const;
    // A field of the command's answer layout, as the number its bytes hold.
    template <typename T>
    T Field(const FieldSpec& f) const {
        return static_cast<T>(Value(f.Offset, f.Size));
    }
};

enum class ExchangeOutcome : std::uint8_t {
    Done,         // a complete, correctly summed answer to this request from this meter
    NoAnswer,     // none in time (nothing, a broken frame, another command's or another meter's)
    DeviceError,  // the meter refused the request, with its error bits
    PortLost,     // the port went away during this exchange
    NoPort,       // nothing was sent: the port is not open (or was lost earlier)
    Cancelled,    // the person stopped the wait
};

struct ExchangeResult {
    ExchangeOutcome Outcome = ExchangeOutcome::NoAnswer;
    std::uint8_t Code = 0;           // the request's command code
    std::uint16_t DeviceErrors = 0;  // the meter's error bits, with DeviceError
    std::string LostReason{};        // why the port was given up, with PortLost: for a note to the person

    explicit operator bool() const { return Outcome == ExchangeOutcome::Done; }
    // The retry loop tries again only after these.
    bool Retryable() const { return Outcome == ExchangeOutcome::NoAnswer; }
};

}  // namespace lumenor
