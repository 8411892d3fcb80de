#pragma once
// Stand-ins for the C library's write, tcdrain, tcflush and ioctl, linked ahead of it into core_tests: a
// pseudo-terminal has no transmit time, no driver that can wedge and no modem lines, so tests
// watch and steer the serial layer's drains, discards and modem-line moves here. Each stand-in
// then makes the real call.
#include <cstddef>
#include <functional>

namespace lumenor::test {

// Run first in every write to a terminal while set, with the number of bytes handed to it.
extern std::function<void(std::size_t bytes)> BeforeTerminalWrite;
// Run first in every tcdrain and tcflush while set; a test sets them and clears them again.
extern std::function<void()> BeforeDrain;
extern std::function<void(int queue)> BeforeFlush;
// Run first in every ioctl that moves modem lines (TIOCMBIS, TIOCMBIC or TIOCMSET, with its lines)
// while set.
extern std::function<void(unsigned long request, int lines)> BeforeModemLines;

// While set, a drain returns only once the output is discarded (a tcflush of the output queue), as
// a wedged adapter's would; 10 s at most, so a fault cannot hang the test program.
void MakeDrainsStick(bool stick);

}  // namespace lumenor::test
