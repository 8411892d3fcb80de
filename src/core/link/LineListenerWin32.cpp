// The passive listener over the Win32 communications calls. The handle is opened for reading only
// and, as every COM port here, alone: a port that another program has open fails the open, so
// nothing of that program's port is touched. The line is set up with RTS low and DTR as it was,
// and nothing is sent or purged from the output.
#include <windows.h>

#include <chrono>
#include <thread>

#include "base/WideText.h"
#include "link/LineRate.h"
#include "link/LineListener.h"
#include "link/Win32Line.h"

namespace lumenor {
namespace {

constexpr DWORD InputQueueSize = 65536;

HANDLE Win(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::string OpenFailure(const std::string& device, DWORD code) {
    if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION) return PortInUseText(device);
    return device + ": " + SystemMessage(code);
}

// Raw 8N1 at the line's rate with no flow control. RTS is held low: the listener never transmits,
// and an adapter that switches its driver on with RTS would hold the bus. DTR keeps its mode
// (some adapters take their power from it), except that a handshake, which would move it by
// itself, becomes the level it has while data flows.
void ConfigureLine(HANDLE h, int speed) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(h, &dcb)) return;
    SetRawLine(dcb, static_cast<DWORD>(LineBaudRate(speed)));
    if (dcb.fDtrControl == DTR_CONTROL_HANDSHAKE) dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    ::SetCommState(h, &dcb);
}

// With these time-outs a read returns at once with whatever is waiting, or waits for the first
// byte up to waitMs and returns with it.
void WaitForFirstByte(HANDLE h, int waitMs) {
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = MAXDWORD;
    t.ReadTotalTimeoutMultiplier = MAXDWORD;
    t.ReadTotalTimeoutConstant = static_cast<DWORD>(waitMs > 0 ? waitMs : 1);
    ::SetCommTimeouts(h, &t);
}

}  // namespace

LineListener::~LineListener() { Close(); }

bool LineListener::Open(const std::string& device, int speed, std::string& error) {
    Close();
    const HANDLE h = ::CreateFileW(WideFromUtf8(device).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = OpenFailure(device, ::GetLastError());
        return false;
    }
    ConfigureLine(h, speed);
    ::SetupComm(h, InputQueueSize, 0);
    // Bytes from before the open have no time to go with; only the input side is discarded.
    ::PurgeComm(h, PURGE_RXCLEAR);
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return true;
}

bool LineListener::Read(std::vector<std::uint8_t>& out, int timeoutMs) {
    if (handle_ == -1) return false;
    const HANDLE h = Win(handle_);
    WaitForFirstByte(h, timeoutMs);
    std::uint8_t chunk[4096];
    DWORD got = 0;
    const auto start = std::chrono::steady_clock::now();
    if (!::ReadFile(h, chunk, sizeof chunk, &got, nullptr)) {
        const DWORD code = ::GetLastError();
        if (IsGoneError(code)) return false;
        got = 0;
    }
    if (got > 0) {
        takenAt_ = std::chrono::steady_clock::now();
        out.insert(out.end(), chunk, chunk + got);
        return true;
    }
    // An empty read that gave up long before its time (a driver that ignores the time-outs) must
    // not make the caller spin.
    const auto limit = std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    if (const auto waited = std::chrono::steady_clock::now() - start; waited < limit / 2)
        std::this_thread::sleep_for(limit - waited);
    return true;
}

void LineListener::Close() {
    if (handle_ == -1) return;
    ::CloseHandle(Win(handle_));
    handle_ = -1;
}

}  // namespace lumenor
