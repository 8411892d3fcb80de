#pragma once
// What the serial port and the passive listener share on Windows (Win32LineWin32.cpp): the line
// set up the same way, and the same reading of the system's error codes. Empty elsewhere.
#ifdef _WIN32
#include <windows.h>

#include <string>

namespace lumenor {

// The system's text for an error code, without its line end ("ошибка N" when there is none).
std::string SystemMessage(DWORD code);

// A port whose device went away (an adapter unplugged) fails its reads with one of these; nothing
// will come from it again.
bool IsGoneError(DWORD code);

// Raw 8N1 at the rate given: binary mode alone, no parity check, no flow control of any kind, no
// character replacement. The modem-line fields (DTR, RTS) are left for the caller.
void SetRawLine(DCB& dcb, DWORD baud);

}  // namespace lumenor
#endif
