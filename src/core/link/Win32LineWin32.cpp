/*
 * Wraps the Windows side of a serial line: error codes become UTF-8 text or a yes/no on whether
 * the device is gone, and a DCB gets its raw 8N1 fields.
 */
#include "link/Win32Line.h"

#include <cctype>

#include "base/WideText.h"

namespace lumenor {

std::string SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer, hence the cast of its address. Inserts are ignored because
    // no arguments are passed for placeholders such as %1.
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = n > 0 && buffer ? Utf8FromWide(std::wstring(buffer, n)) : std::string();
    // The text has been copied by now; the buffer came from the system's allocator and must go
    // back through LocalFree.
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text.empty() ? "ошибка " + std::to_string(code) : text;
}

bool IsGoneError(DWORD code) {
    switch (code) {
        case ERROR_ACCESS_DENIED: case ERROR_INVALID_HANDLE: case ERROR_BAD_COMMAND: case ERROR_GEN_FAILURE:
        case ERROR_DEV_NOT_EXIST: case ERROR_OPERATION_ABORTED: case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_DEVICE_REMOVED:
            return true;
        default: return false;
    }
}

// Only fills the structure: nothing changes on the port until the caller applies it. Fields not
// set here keep the caller's values, so dcb must be initialised beforehand.
void SetRawLine(DCB& dcb, DWORD baud) {
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = baud;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = FALSE;
    // XON/XOFF would send those characters by themselves: never.
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
}

}  // namespace lumenor
