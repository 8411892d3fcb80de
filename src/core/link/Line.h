#pragma once
// The carrier between the program and the meters. It knows nothing of frames, and the link above it
// knows nothing of carriers: a serial port (SerialLine.h) is one, and a new carrier (a socket, a
// modem, meters in memory) is one more class behind this interface, made by MakeLine
// (LineFactory.h) from its kind of line address.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/BoundedCall.h"

namespace lumenor {

// Why a line did not open (or what its last failure was).
enum class PortResult { Ok, NotFound, Busy, NoPermission, NotSerial, Failed };

// What a line's bounded waits ask of the person's side.
struct LineWait {
    KeepWaiting Keep = [] { return true; };      // between slices: handles input, false to give up
    std::function<bool()> Cancelled = [] { return false; };  // whether the person has given up
};

struct LineTiming {
    int BitsPerSecond = 9600;  // the line's rate at the meter's side; a byte is ten bits
    int LatencyMs = 0;         // what the carrier itself adds to every answer
};

class Line {
public:
    virtual ~Line() = default;

    // Opens the line for one operation; false when it cannot (Result and LastError say why). A
    // carrier that takes time to open waits in slices, asking wait whether to go on.
    virtual bool Open(const LineWait& wait) = 0;
    // Hangs up; nothing when closed. Whether the line was lost stays told until it is opened again.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Drops whatever has been received. Bytes still on their way out are never dropped.
    virtual void Discard() = 0;
    // Hands over a whole request, within limitMs plus the bytes' own time on the line, and tells
    // when its bytes will have left (a serial port returns once they have). Nothing when the line
    // did not take them in that time: it is then lost, unless the person gave up meanwhile.
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual std::optional<TimePoint> Send(std::span<const std::uint8_t> request, int limitMs,
                                          const LineWait& wait) = 0;
    // Appends what has arrived, at most `most` bytes, without waiting; false when the line cannot
    // be read (lost, when it is gone).
    virtual bool Take(std::vector<std::uint8_t>& into, std::size_t most) = 0;
    // Blocks until input is waiting or timeoutMs passed, without using the processor meanwhile;
    // returns at once when the line is lost. The first quietMicros of the wait the caller knows
    // nothing it needs can arrive: a line may sleep through them without waking for each byte.
    virtual void WaitForInput(int timeoutMs, int quietMicros) = 0;

    // The line went away while open (an adapter pulled): it will carry nothing more until opened
    // again.
    virtual bool Lost() const = 0;
    // Why it was lost, in the person's words.
    virtual std::string LostReason() const = 0;
    virtual PortResult Result() const = 0;
    // The operating system's words for the last failure, with the device they concern.
    virtual const std::string& LastError() const = 0;
    virtual LineTiming Timing() const = 0;

    // Where the line says what the log should hold besides the bytes (a modem's dialogue, the
    // caller's address): one text line each. The link sets it before opening the line.
    using Notes = std::function<void(std::string_view)>;
    void SetNotes(Notes notes) { notes_ = std::move(notes); }

protected:
    void Note(std::string_view text) const {
        if (notes_) notes_(text);
    }

private:
    Notes notes_;
};

}  // namespace lumenor
