#pragma once
// A passive ear on a line: the port is opened for reading only and nothing is ever sent on it or
// discarded from its output. A port that another program has open is refused untouched: a second
// reader of one port takes part of its bytes, and a change of speed or mode would be that
// program's too. A port that is free is set to the line's speed and 8N1 raw mode with RTS low (it
// never transmits) and DTR as the open left it. One file per platform (LineListenerPosix.cpp,
// LineListenerWin32.cpp).
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace lumenor {

class LineListener {
public:
    LineListener() = default;
    ~LineListener();
    LineListener(const LineListener&) = delete;
    LineListener& operator=(const LineListener&) = delete;

    // Opens the device (a path; ResolvePortDevice turns a port name into one) at LineBaudRate(speed),
    // exclusively like the serial port. False with error set to a sentence for the person; a port in
    // use is refused with PortInUseText.
    bool Open(const std::string& device, int speed, std::string& error);
    // Waits up to timeoutMs for bytes and appends all that came to out; TakenAt() then says when
    // they were taken off the port. False when the port went away (or was never opened): nothing
    // will come from it again.
    bool Read(std::vector<std::uint8_t>& out, int timeoutMs);
    // When the bytes of the last Read that brought any were taken, on the steady clock.
    std::chrono::steady_clock::time_point TakenAt() const { return takenAt_; }
    void Close();
    bool IsOpen() const { return handle_ != -1; }

private:
    std::intptr_t handle_ = -1;  // descriptor or handle
    std::chrono::steady_clock::time_point takenAt_{};
};

// The refusal of a port that another program uses (holder: "name, pid N" when known), with the way
// to hear its line all the same: a second adapter on the same pair of wires.
std::string PortInUseText(const std::string& device, const std::string& holder = {});

}  // namespace lumenor
