#pragma once
// The request/answer exchange with the meter: one routine that every command goes through, with
// the exchange log, the time limit, the wait dialog's progress and button, and the error boxes.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/UserInterface.h"
#include "link/Comm.h"
#include "link/FrameCodec.h"
#include "link/LineSettings.h"

namespace lumenor {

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
    // Little-endian values at data positions (data byte 0 is frame position 7).
    std::uint8_t Byte(std::size_t dataPos) const { return At(DataPos + dataPos); }
    std::uint16_t Word(std::size_t dataPos) const;
    std::uint32_t Dword(std::size_t dataPos) const;
    std::uint64_t Value(std::size_t dataPos, std::size_t size) const;
};

struct ExchangeRequest {
    std::uint8_t Code = 0;
    std::span<const std::uint8_t> Data;
    std::uint32_t Address = 0;    // used in addressing mode 0
    int TimeoutMs = 0;
    std::string_view Title;       // for "Ошибка команды" box
};

class MeterLink {
public:
    static constexpr std::size_t ReceiveLimit = 1024;
    // Longest sleep between looks at the wait dialog (its progress and button) while no byte comes;
    // a byte ends the sleep at once. Each look costs a wake-up, so they come no more often than needed.
    static constexpr int WaitSliceMs = 20;

    MeterLink(LineSettings& settings, UserInterface& ui, std::string logName);
    ~MeterLink();
    MeterLink(const MeterLink&) = delete;
    MeterLink& operator=(const MeterLink&) = delete;

    // Opens the chosen port for one operation; false (after its message) when it cannot.
    bool Start();
    // Closes the port; always true.
    bool Stop();

    // One request and its answer. True when a complete, correctly summed answer with the
    // request's command code arrived in time; answer then holds it.
    bool Exchange(const ExchangeRequest& request, Answer& answer);
    // A group request: written and logged, never answered. False when no port is open or the port
    // did not take the request.
    bool SendGroup(std::uint16_t groupAddress, std::uint8_t code, std::span<const std::uint8_t> data);

    // Bytes that are no frame (the end of the clock calibration mode): purged, written one at a
    // time and logged as a request. False when no port is open or the port did not take them.
    bool SendRaw(std::span<const std::uint8_t> bytes);

    // One box per known error bit, in table order.
    void ShowErrorMessage(std::uint32_t errorCode);

    // The port went away during this operation (an adapter pulled): every further command fails
    // at once, and the next operation meets the error of opening it.
    bool PortLost() const { return CommData.HungUp; }

    LineSettings& Settings;
    UserInterface& Ui;
    std::string LogName;
    bool SilentMode = false;
    TCommData CommData;
    std::array<std::uint8_t, 8192> Mass{};  // received bytes of the current exchange
    // How the receive loop waits between polls when nothing arrived. Always the port's own wait;
    // a benchmark swaps in a wait that returns at once to show what a spinning loop would cost.
    void (*WaitForBytes)(TCommData& port, int timeoutMs, int quietMicros) = WaitForInput;

private:
    bool PortOpen() const { return Settings.Starting && CommData.IsOpen() && !CommData.HungUp; }
    void Log(bool emptyLine, std::string_view label, std::span<const std::uint8_t> bytes,
             std::span<const std::uint8_t> hidden = {});
    // Purges, writes one byte per write and waits until the last byte has left the port, all within
    // limitMs plus the bytes' own time on the line. False when the port did not take them in time
    // (it is then given up as lost) or the person cancelled meanwhile.
    bool WriteBytes(std::span<const std::uint8_t> bytes, int limitMs);
    // How long the port may take over the bytes: the limit plus their time on the line, with room
    // for an adapter's own delays.
    int WriteBoundMs(std::size_t bytes, int limitMs) const;
    // Encodes, writes and logs the request; false as for WriteBytes.
    bool SendRequest(std::uint8_t kind, std::uint32_t address, std::uint8_t code,
                     std::span<const std::uint8_t> data, int limitMs);
    std::uint32_t ReceiveAnswer(std::uint8_t code, int timeoutMs, Answer& answer, bool& done);
    // How long the receive loop may sleep before it looks at the port again, knowing the answer
    // begun in the first `received` bytes of Mass cannot have ended by then: its remaining bytes
    // are all still to come, one line byte time apart at the least, counted from the moment the
    // last of them was taken off the port (time spent since, on the wait dialog say, is gone).
    int QuietMicros(std::size_t received, std::chrono::steady_clock::time_point lastByteTaken) const;
    void ReportFailure(std::uint32_t lastResult, std::string_view title);
    // A port lost in this operation stops it, with a note of why (nothing when the port is fine).
    void NoteLostPort();

    // The last request sent and how its log line hides secrets: an echo of it among the answer's
    // bytes is logged the same way.
    std::vector<std::uint8_t> sentRequest_;
    std::vector<std::uint8_t> sentRequestMask_;
};

// elapsed × 100 ÷ limit rounded to the nearest integer, halves to even.
int ProgressPercent(std::uint32_t elapsed, std::uint32_t limit);

}  // namespace lumenor
