// Serial port over the Win32 communications calls. All I/O is synchronous; waiting for input uses
// the port's read time-outs, so the thread sleeps in the driver rather than polling.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/WideText.h"
#include "link/BoundedCall.h"
#include "link/LineRate.h"
#include "link/SerialLine.h"
#include "link/Win32Line.h"

namespace lumenor {
namespace {

constexpr DWORD QueueSize = 65536;

HANDLE Win(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

PortResult Classify(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_BAD_UNIT: return PortResult::NotFound;
        // A port held by another program is refused with "access denied".
        case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: return PortResult::Busy;
        default: return PortResult::Failed;
    }
}

// A write returns after one slice with what the port took by then, so a wedged adapter cannot hold
// it: SerialLine::WritePort writes the rest in further slices, up to its own time limit.
void SetTimeouts(HANDLE h, DWORD interval, DWORD multiplier, DWORD constant) {
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = interval;
    t.ReadTotalTimeoutMultiplier = multiplier;
    t.ReadTotalTimeoutConstant = constant;
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = PortWaitSliceMs;
    ::SetCommTimeouts(h, &t);
}

// Output that will not leave (a wedged adapter) is dropped, and a flush waiting for it is ended.
bool DiscardOutput(HANDLE h) {
    ::PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
    return false;
}

void ReadsReturnAtOnce(HANDLE h) { SetTimeouts(h, MAXDWORD, 0, 0); }

// A port whose device went away (USB adapter unplugged) fails its reads with one of these; nothing
// will come from it again. (The status query is not taken as a sign: some drivers cannot answer it.)

void ConfigureLine(HANDLE h, int baud) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ::GetCommState(h, &dcb);
    SetRawLine(dcb, static_cast<DWORD>(baud));
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    ::SetCommState(h, &dcb);
}

}  // namespace

bool SerialLine::Fail(PortResult result, const std::string& why) {
    result_ = result;
    lastError_ = device_ + ": " + why;
    return false;
}

bool SerialLine::Open(const LineWait&) {
    Close();
    handle_ = -1;
    hungUp_ = false;
    pending_.clear();
    result_ = PortResult::Ok;
    lastError_.clear();
    const HANDLE h = ::CreateFileW(WideFromUtf8(device_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        return Fail(Classify(code), SystemMessage(code));
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    // Failures from here on are not fatal: a port that opened is used (a pseudo-terminal behind a
    // port, for one, has no modem lines).
    ::SetupComm(h, QueueSize, QueueSize);
    ::PurgeComm(h, PURGE_TXCLEAR);
    ::PurgeComm(h, PURGE_RXCLEAR);
    ConfigureLine(h, LineBaudRate(speed_));
    ::EscapeCommFunction(h, CLRRTS);
    ::EscapeCommFunction(h, SETDTR);
    ReadsReturnAtOnce(h);
    return true;
}

std::optional<bool> SerialLine::CarrierDetect() const {
    DWORD status = 0;
    if (handle_ < 0 || !::GetCommModemStatus(Win(handle_), &status)) return std::nullopt;
    return (status & MS_RLSD_ON) != 0;
}

void SerialLine::Close() {
    if (handle_ < 0) return;
    const HANDLE h = Win(handle_);
    ::EscapeCommFunction(h, SETRTS);
    ::PurgeComm(h, PURGE_RXCLEAR);
    ::CloseHandle(h);
    handle_ = -1;
    pending_.clear();
}

void SerialLine::Discard() {
    if (handle_ < 0) return;
    // The transmit queue is left alone: every write is drained, so it holds nothing of ours, and
    // clearing it could only cut a request short.
    pending_.clear();
    ::PurgeComm(Win(handle_), PURGE_RXCLEAR);
    DWORD errors = 0;
    ::ClearCommError(Win(handle_), &errors, nullptr);
}

bool SerialLine::WritePort(std::span<const std::uint8_t> bytes, int timeoutMs, const KeepWaiting& keepWaiting) {
    if (handle_ < 0) return false;
    const HANDLE h = Win(handle_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            // Some drivers report the slice's time-out as a failure; any other failure ends the write.
            const DWORD code = ::GetLastError();
            // Any other failure: the port no longer takes bytes at all (Wine reports a line
            // hung up under it so), and is given up as gone.
            if (code != ERROR_SEM_TIMEOUT && code != ERROR_TIMEOUT) {
                hungUp_ = true;
                return DiscardOutput(h);
            }
        }
        bytes = bytes.subspan(std::min<std::size_t>(written, bytes.size()));
        // A write that left bytes over has waited its slice for room.
        if (!bytes.empty() && (MillisecondsLeft(deadline) == 0 || !keepWaiting())) return DiscardOutput(h);
    }
    return true;
}

bool SerialLine::DrainPort(int timeoutMs, const KeepWaiting& keepWaiting) {
    if (handle_ < 0) return false;
    // The flush has no time-out of its own; purging the output it waits for ends it.
    const HANDLE h = Win(handle_);
    return RunBounded([h] { ::FlushFileBuffers(h); }, timeoutMs, keepWaiting, [h] { DiscardOutput(h); });
}

bool SerialLine::Take(std::vector<std::uint8_t>& into, std::size_t most) {
    if (handle_ < 0) return false;
    // A byte taken while waiting comes first.
    const std::size_t fromPending = std::min(most, pending_.size());
    into.insert(into.end(), pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(fromPending));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(fromPending));
    most -= fromPending;
    if (most == 0) return true;
    // With the port's read time-outs a read returns at once with what has arrived: the rest of a
    // burst whose first byte the wait took comes with it.
    std::uint8_t chunk[256];
    DWORD got = 0;
    if (!::ReadFile(Win(handle_), chunk, static_cast<DWORD>(std::min(most, sizeof chunk)), &got, nullptr)) {
        if (IsGoneError(::GetLastError())) hungUp_ = true;
        return fromPending > 0;
    }
    into.insert(into.end(), chunk, chunk + got);
    return true;
}

void SerialLine::WaitForInput(int timeoutMs, int /*quietMicros*/) {
    if (timeoutMs <= 0) return;
    if (handle_ < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    if (!pending_.empty()) return;
    // With these time-outs a read returns as soon as one byte arrives, or empty once the time is
    // up. The byte it takes is kept for the next Take.
    const HANDLE h = Win(handle_);
    SetTimeouts(h, MAXDWORD, MAXDWORD, static_cast<DWORD>(timeoutMs));
    std::uint8_t byte = 0;
    DWORD got = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = ::ReadFile(h, &byte, 1, &got, nullptr);
    const DWORD code = ok ? 0 : ::GetLastError();
    ReadsReturnAtOnce(h);
    const auto limit = std::chrono::milliseconds(timeoutMs);
    if (ok && got == 1) {
        pending_.push_back(byte);
    } else if (!ok) {
        if (IsGoneError(code)) hungUp_ = true;
        // A port that fails for another reason must not spin; a vanished one is not waited on.
        if (!hungUp_) std::this_thread::sleep_for(limit);
    } else if (const auto waited = std::chrono::steady_clock::now() - start; waited < limit / 2) {
        // An empty read that gave up long before its time (a driver that ignores the time-outs, a
        // line whose far end has gone) must not make the caller spin either.
        std::this_thread::sleep_for(limit - waited);
    }
}

}  // namespace lumenor
