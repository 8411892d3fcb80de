// Serial port over the Win32 communications calls. All I/O is synchronous; waiting for input uses
// the port's read time-outs, so the thread sleeps in the driver rather than polling.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/WideText.h"
#include "link/BoundedCall.h"
#include "link/Comm.h"
#include "link/PortNames.h"
#include "link/Win32Line.h"

namespace lumenor {
namespace {

constexpr DWORD QueueSize = 65536;

HANDLE Win(const TCommData& port) { return reinterpret_cast<HANDLE>(port.Handle); }

PortResult Classify(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_BAD_UNIT: return PortResult::NotFound;
        // A port held by another program is refused with "access denied".
        case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: return PortResult::Busy;
        default: return PortResult::Failed;
    }
}

// A write returns after one slice with what the port took by then, so a wedged adapter cannot hold
// it: WritePort writes the rest in further slices, up to its own time limit.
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
bool NotedHangUp(TCommData& port, DWORD code) {
    if (IsGoneError(code)) port.HungUp = true;
    return false;
}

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

std::string ResolvePortDevice(const std::string& name, const std::map<int, std::string>& ports) {
    const int n = ComNameNumber(name);
    if (n == 0) return name;
    if (const auto it = ports.find(n); it != ports.end()) return it->second;
    // The device namespace form also reaches ports numbered above 9.
    return "\\\\.\\COM" + std::to_string(n);
}

bool OpenPort(TCommData& port) {
    port.Handle = -1;
    port.Pending.clear();
    port.LastResult = PortResult::Ok;
    port.LastError.clear();
    const HANDLE h = ::CreateFileW(WideFromUtf8(port.Device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        port.LastResult = Classify(code);
        port.LastError = port.Device + ": " + SystemMessage(code);
        return false;
    }
    port.Handle = reinterpret_cast<std::intptr_t>(h);
    // Failures from here on are not fatal: a port that opened is used (a pseudo-terminal behind a
    // port, for one, has no modem lines).
    ::SetupComm(h, QueueSize, QueueSize);
    ::PurgeComm(h, PURGE_TXCLEAR);
    ::PurgeComm(h, PURGE_RXCLEAR);
    ConfigureLine(h, LineBaudRate(port.ComSpeed));
    ::EscapeCommFunction(h, CLRRTS);
    ::EscapeCommFunction(h, SETDTR);
    ReadsReturnAtOnce(h);
    return true;
}

void ClosePort(TCommData& port) {
    if (port.Handle < 0) return;
    const HANDLE h = Win(port);
    ::EscapeCommFunction(h, SETRTS);
    ::PurgeComm(h, PURGE_RXCLEAR);
    ::CloseHandle(h);
    port.Handle = -1;
    port.Pending.clear();
}

void PurgePort(TCommData& port) {
    if (port.Handle < 0) return;
    // The transmit queue is left alone: every write is drained, so it holds nothing of ours, and
    // clearing it could only cut a request short.
    port.Pending.clear();
    ::PurgeComm(Win(port), PURGE_RXCLEAR);
    DWORD errors = 0;
    ::ClearCommError(Win(port), &errors, nullptr);
}

bool WritePort(TCommData& port, std::span<const std::uint8_t> bytes, int timeoutMs, const KeepWaiting& keepWaiting) {
    if (port.Handle < 0) return false;
    const HANDLE h = Win(port);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            // Some drivers report the slice's time-out as a failure; any other failure ends the write.
            const DWORD code = ::GetLastError();
            // Any other failure: the port no longer takes bytes at all (Wine reports a line
            // hung up under it so), and is given up as gone.
            if (code != ERROR_SEM_TIMEOUT && code != ERROR_TIMEOUT) {
                port.HungUp = true;
                return DiscardOutput(h);
            }
        }
        bytes = bytes.subspan(std::min<std::size_t>(written, bytes.size()));
        // A write that left bytes over has waited its slice for room.
        if (!bytes.empty() && (MillisecondsLeft(deadline) == 0 || !keepWaiting())) return DiscardOutput(h);
    }
    return true;
}

bool DrainPort(TCommData& port, int timeoutMs, const KeepWaiting& keepWaiting) {
    if (port.Handle < 0) return false;
    // The flush has no time-out of its own; purging the output it waits for ends it.
    const HANDLE h = Win(port);
    return RunBounded([h] { ::FlushFileBuffers(h); }, timeoutMs, keepWaiting, [h] { DiscardOutput(h); });
}

bool BytesWaiting(TCommData& port, std::size_t& count) {
    if (port.Handle < 0) return false;
    DWORD errors = 0;
    COMSTAT status{};
    const bool queried = ::ClearCommError(Win(port), &errors, &status);
    // A byte taken while waiting counts even where the driver cannot tell its queue.
    count = port.Pending.size() + (queried ? status.cbInQue : 0);
    return queried || !port.Pending.empty();
}

bool ReadPortByte(TCommData& port, std::uint8_t& byte) {
    if (port.Handle < 0) return false;
    if (!port.Pending.empty()) {
        byte = port.Pending.front();
        port.Pending.erase(port.Pending.begin());
        return true;
    }
    DWORD got = 0;
    if (!::ReadFile(Win(port), &byte, 1, &got, nullptr)) return NotedHangUp(port, ::GetLastError());
    return got == 1;
}

void WaitForInput(TCommData& port, int timeoutMs, int /*quietMicros*/) {
    if (timeoutMs <= 0) return;
    if (port.Handle < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return;
    }
    if (!port.Pending.empty()) return;
    // With these time-outs a read returns as soon as one byte arrives, or empty once the time is
    // up. The byte it takes is kept for the next ReadPortByte.
    const HANDLE h = Win(port);
    SetTimeouts(h, MAXDWORD, MAXDWORD, static_cast<DWORD>(timeoutMs));
    std::uint8_t byte = 0;
    DWORD got = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = ::ReadFile(h, &byte, 1, &got, nullptr);
    const DWORD code = ok ? 0 : ::GetLastError();
    ReadsReturnAtOnce(h);
    const auto limit = std::chrono::milliseconds(timeoutMs);
    if (ok && got == 1) {
        port.Pending.push_back(byte);
    } else if (!ok) {
        NotedHangUp(port, code);
        // A port that fails for another reason must not spin; a vanished one is not waited on.
        if (!port.HungUp) std::this_thread::sleep_for(limit);
    } else if (const auto waited = std::chrono::steady_clock::now() - start; waited < limit / 2) {
        // An empty read that gave up long before its time (a driver that ignores the time-outs, a
        // line whose far end has gone) must not make the caller spin either.
        std::this_thread::sleep_for(limit - waited);
    }
}

}  // namespace lumenor
