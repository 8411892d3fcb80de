// The simulator's gateway side of Telnet COM-port control: what the program sends is taken apart
// into the meters' bytes and the gateway's replies, and every setting is confirmed with its value.
#include "Rfc2217Server.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Bytes.h"

namespace lumenor::sim {
namespace {

using test::Bytes;
using test::BytesOf;
using test::HexOf;

struct ServerCase {
    const char* Name;
    const char* FromProgram;  // after the program offered COM-PORT and had it taken up
    // Both expectations are hex text compared whole; an empty one means that no byte may come out
    // on that side.
    const char* ToMeters;
    const char* Replies;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.Name; }

// In these rows a confirmation's code is the request's plus 0x64: 01 comes back as 65, 0C as 70. A
// request for the current value is answered with the value itself, so speed 0 on a new server
// returns 00 00 25 80, which is 9600.
constexpr ServerCase ServerCases[] = {
    {"data with a doubled 0xFF reaches the meters single", "01 FF FF 02", "01 FF 02", ""},
    {"a speed is set and confirmed", "FF FA 2C 01 00 00 09 60 FF F0", "", "FF FA 2C 65 00 00 09 60 FF F0"},
    {"a speed of 0 asks for the one set", "FF FA 2C 01 00 00 00 00 FF F0", "", "FF FA 2C 65 00 00 25 80 FF F0"},
    {"a speed with 0xFF in its value", "FF FA 2C 01 00 00 FF FF FF FF FF F0", "",
     "FF FA 2C 65 00 00 FF FF FF FF FF F0"},
    {"the frame's settings", "FF FA 2C 02 08 FF F0 FF FA 2C 03 01 FF F0 FF FA 2C 04 00 FF F0", "",
     "FF FA 2C 66 08 FF F0 FF FA 2C 67 01 FF F0 FF FA 2C 68 01 FF F0"},
    {"DTR off, then asked for", "FF FA 2C 05 09 FF F0 FF FA 2C 05 07 FF F0", "",
     "FF FA 2C 69 09 FF F0 FF FA 2C 69 09 FF F0"},
    {"a purge between data", "41 FF FA 2C 0C 01 FF F0 42", "41 42", "FF FA 2C 70 01 FF F0"},
    {"an unknown option is turned down", "FF FD 01", "", "FF FC 01"},
};

class Server : public ::testing::TestWithParam<ServerCase> {};

TEST_P(Server, SplitsTheProgramsBytesAndConfirmsEverySetting) {
    const ServerCase& c = GetParam();
    Rfc2217Server server;
    Bytes toMeters, replies;
    server.FromProgram(BytesOf("FF FB 2C"), toMeters, replies);
    EXPECT_EQ(HexOf(replies), "FF FD 2C");
    // The answer to the offer is dropped so that Replies holds the case's own. toMeters is kept,
    // so a negotiation byte leaking through to the meters would fail the case.
    replies.clear();
    server.FromProgram(BytesOf(c.FromProgram), toMeters, replies);
    EXPECT_EQ(HexOf(toMeters), c.ToMeters);
    EXPECT_EQ(HexOf(replies), c.Replies);
}

// Cases are numbered because their names hold spaces and commas, which a test name may not;
// PrintTo shows the name instead.
INSTANTIATE_TEST_SUITE_P(Rfc2217, Server, ::testing::ValuesIn(ServerCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Rfc2217Server, RemembersWhatWasSetAndDoublesTheMetersFF) {
    Rfc2217Server server;
    Bytes toMeters, replies;
    // The offer and three settings arrive in one call, with no pause for the server's agreement.
    server.FromProgram(BytesOf("FF FB 2C FF FA 2C 01 00 00 09 60 FF F0 FF FA 2C 05 0C FF F0 FF FA 2C 0C 01 FF F0"),
                       toMeters, replies);
    // 00 00 09 60 is 2400. No DTR setting was sent, so Dtr() shows the state the server starts in.
    EXPECT_EQ(server.Baud(), 2400u);
    EXPECT_FALSE(server.Rts());
    EXPECT_TRUE(server.Dtr());
    EXPECT_EQ(server.Purges(), 1);
    Bytes out;
    // FromMeters is static and needs no negotiated server; three bytes become five, as each 0xFF
    // is doubled and 00 passes unchanged.
    Rfc2217Server::FromMeters(BytesOf("FF 00 FF"), out);
    EXPECT_EQ(HexOf(out), "FF FF 00 FF FF");
}

}  // namespace
}  // namespace lumenor::sim
