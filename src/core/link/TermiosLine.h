#pragma once
// The line settings every port here uses, on POSIX terminals (TermiosLinePosix.cpp): raw 8N1 at
// one of the line's rates, no flow control, reads that never wait. The serial port and the
// passive listener share them, so both hear the line the same way.

namespace lumenor {

// Sets the descriptor's terminal to raw 8N1 at LineBaudRate(requested), with no flow control of
// any kind, the modem lines kept as they are on close (no hang-up), and VMIN = VTIME = 0.
void ConfigureRawLine(int fd, int requested);

}  // namespace lumenor
