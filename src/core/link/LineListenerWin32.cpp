// The passive listener over the Win32 communications calls. The handle is opened for reading only;
// the line is set up without touching DTR and RTS, and nothing is purged or sent.
#include <windows.h>

#include <chrono>
#include <thread>

#include "base/WideText.h"
#include "link/Comm.h"
#include "link/LineListener.h"

namespace lumenor {
namespace {

constexpr DWORD InputQueueSize = 65536;

HANDLE Win(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::string OpenFailure(const std::string& device, DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = n > 0 && buffer ? Utf8FromWide(std::wstring(buffer, n)) : std::string();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return device + ": " + (text.empty() ? "ошибка " + std::to_string(code) : text);
}

// Raw 8N1 at the line's rate with no flow control. The modem-line modes are kept, except that a
// handshake, which would move a line by itself, becomes the level the line has while data flows.
void ConfigureLine(HANDLE h, int speed) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(h, &dcb)) return;
    dcb.BaudRate = static_cast<DWORD>(LineBaudRate(speed));
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    // Input flow control by XON/XOFF would send those characters: never.
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (dcb.fDtrControl == DTR_CONTROL_HANDSHAKE) dcb.fDtrControl = DTR_CONTROL_ENABLE;
    if (dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (dcb.fRtsControl == RTS_CONTROL_TOGGLE) dcb.fRtsControl = RTS_CONTROL_DISABLE;  // low unless sending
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

// A port whose device went away (an adapter unplugged) fails its reads with one of these.
bool GoneError(DWORD code) {
    switch (code) {
        case ERROR_ACCESS_DENIED: case ERROR_INVALID_HANDLE: case ERROR_BAD_COMMAND: case ERROR_GEN_FAILURE:
        case ERROR_DEV_NOT_EXIST: case ERROR_OPERATION_ABORTED: case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_DEVICE_REMOVED:
            return true;
        default: return false;
    }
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
    ::SetupComm(h, InputQueueSize, 0);
    // Bytes from before the open have no time to go with; only the input side is discarded.
    ::PurgeComm(h, PURGE_RXCLEAR);
    ConfigureLine(h, speed);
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
        if (GoneError(code)) return false;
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
