#pragma once
// A serial port of this computer as a line: opened exclusively with the line fixed at 8 data bits,
// no parity, one stop bit, no flow control, for one operation only. What every platform shares is
// in SerialLine.cpp; the port itself is in SerialLinePosix.cpp and SerialLineWin32.cpp.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/Line.h"

namespace lumenor {

class SerialLine final : public Line {
public:
    // device: what the port name stands for (ResolvePortDevice); speed as the settings ask.
    SerialLine(std::string device, int speed);
    ~SerialLine() override;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Quick: a serial port opens at once, without waiting on the person.
    bool Open(const LineWait& wait) override;
    // Raises RTS, discards received bytes, closes.
    void Close() override;
    bool IsOpen() const override { return handle_ >= 0; }
    void Discard() override;
    // Writes the request in one call, waiting while the output is full, then waits until every byte
    // has left the port (a write only queues them), all within the bound. Bytes that do not leave
    // in that time never will: the port is then given up as a vanished one.
    std::optional<TimePoint> Send(std::span<const std::uint8_t> request, int limitMs, const LineWait& wait) override;
    // One system call per burst of bytes: what was taken off the port and not yet asked for is held
    // here, and WaitForInput does not sleep while it is.
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override;
    // Here the thread sleeps through the quiet time; Windows' timer is too coarse for that, so
    // there it waits on the port throughout.
    void WaitForInput(int timeoutMs, int quietMicros) override;

    bool Lost() const override { return hungUp_; }
    std::string LostReason() const override;
    PortResult Result() const override { return result_; }
    const std::string& LastError() const override { return lastError_; }
    LineTiming Timing() const override;

    // USB serial adapters hold received bytes back for some milliseconds unless the driver is
    // asked for low latency. True while this port holds the driver in that mode and must give it
    // back on close; false when it was already on or the driver refused (a pseudo-terminal does).
    bool HoldsLowLatency() const { return lowLatencySet_; }

    // The modem's carrier detect line (DCD): on or off, nothing when the port cannot tell (closed,
    // or a pseudo-terminal, which has no modem lines).
    std::optional<bool> CarrierDetect() const;

private:
    // How long the port may take over the bytes: the limit plus their time on the line, with room
    // for an adapter's own delays.
    int WriteBoundMs(std::size_t bytes, int limitMs) const;
    // Hands the bytes to the port, waiting while its output is full, up to timeoutMs. True once all
    // were taken; false when the time ran out, keepWaiting gave up or the port failed (hungUp_ set
    // when the device is gone). On false the bytes still queued are discarded, so they cannot hold
    // up the close.
    bool WritePort(std::span<const std::uint8_t> bytes, int timeoutMs, const KeepWaiting& keepWaiting);
    // Waits until every written byte has left the port, up to timeoutMs; false as for WritePort.
    bool DrainPort(int timeoutMs, const KeepWaiting& keepWaiting);
    bool Fail(PortResult result, const std::string& why);

    std::string device_;
    int speed_;
    std::intptr_t handle_ = -1;  // open descriptor or handle; -1 when closed
    // Bytes already taken off the port (a burst read at once, or a byte taken while waiting for
    // input); handed out before anything more is read, dropped by a discard.
    std::vector<std::uint8_t> pending_;
    PortResult result_ = PortResult::Ok;
    std::string lastError_;
    bool hungUp_ = false;
    bool lowLatencySet_ = false;
};

}  // namespace lumenor
