#include <termios.h>

#include "link/LineRate.h"
#include "link/TermiosLine.h"

namespace lumenor {
namespace {

speed_t SpeedConstant(int baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        // LineBaudRate has already narrowed the rate, so only 600 gets here.
        default: return B600;
    }
}

}  // namespace

void ConfigureRawLine(int fd, int requested) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CSIZE | CRTSCTS | HUPCL);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both at zero, read returns immediately, with 0 bytes when none are waiting.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = SpeedConstant(LineBaudRate(requested));
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    ::tcsetattr(fd, TCSANOW, &tio);
}

}  // namespace lumenor
