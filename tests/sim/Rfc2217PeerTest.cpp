// The Telnet COM-port layer against an RFC 2217 server that runs outside the tests (ser2net, or
// Python's serial.rfc2217), in front of lumenor-sim on a pseudo-terminal; started by
// scripts/test-rfc2217.sh, which names it in LUMENOR_RFC2217_PEER (127.0.0.1:PORT) and the
// meter's serial number in LUMENOR_RFC2217_SERIAL. Skipped without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "link/MeterLink.h"
#include "meter/Meter.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

namespace lumenor {
namespace {

TEST(Rfc2217Peer, ReadsTheMeterBehindARealServerOperationAfterOperation) {
    const char* peer = std::getenv("LUMENOR_RFC2217_PEER");
    const char* serialText = std::getenv("LUMENOR_RFC2217_SERIAL");
    if (!peer || !serialText) GTEST_SKIP() << "no RFC 2217 server named (scripts/test-rfc2217.sh starts one)";
    const std::string address = peer;
    const auto expected = static_cast<Cardinal>(std::stoul(serialText));

    test::TempDir dir;
    const std::string log = dir.File("lumenor.log");
    LineSettings settings;
    settings.PortPath = "rfc2217://" + address;  // the line the program makes of it: telnet over TCP
    test::RecordingUi ui;
    MeterLink link(settings, ui, log);
    Meter meter(link);
    // The connection is made and the port set again for each operation, as the program does.
    for (int operation = 0; operation < 2; ++operation) {
        const StartResult start = link.Start();
        ASSERT_TRUE(start) << start.Reason;
        Challenge challenge{};
        Cardinal serial = 0;
        const ExchangeResult result = meter.CheckCounter(MeterTarget::BySerial(expected), 1, challenge, serial);
        link.Stop();
        EXPECT_EQ(result.Outcome, ExchangeOutcome::Done) << "operation " << operation;
        EXPECT_EQ(serial, expected) << "operation " << operation;
    }
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::cout << text.str();  // for the script's record: what the server confirmed
    EXPECT_NE(text.str().find("RFC 2217: порт шлюза: 9600 бит/с"), std::string::npos);
}

}  // namespace
}  // namespace lumenor
