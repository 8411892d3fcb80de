// A request reaches the port in one write: a write per byte costs a system call each and lets a
// slow machine leave gaps inside the frame that a meter may take for its end.
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "PortStandIns.h"
#include "link/MeterLink.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

TEST(RequestWrite, ARequestAndRawBytesEachGoToThePortInOneWrite) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    TempDir dir;
    RecordingUi ui;
    LineSettings line;
    line.PortPath = name;
    line.MaxTimeout = 20;
    MeterLink link(line, ui, dir.File("lumenor.log"));
    ASSERT_TRUE(link.Start());
    std::vector<std::size_t> writes;
    BeforeTerminalWrite = [&writes](std::size_t bytes) { writes.push_back(bytes); };
    const std::uint8_t data[] = {0x01};
    Answer answer;
    EXPECT_FALSE(link.Exchange(ExchangeRequest{0x00, data, MeterTarget{}, 20}, answer));  // nobody answers
    const std::uint8_t raw[] = {0x55, 0x55, 0x55, 0x55, 0x55};
    EXPECT_TRUE(link.SendRaw(raw));
    BeforeTerminalWrite = nullptr;
    link.Stop();
    EXPECT_EQ(writes, (std::vector<std::size_t>{12, 5}));
    ::close(slave);
    ::close(master);
}

}  // namespace
}  // namespace lumenor::test
