// Telnet as a gateway's serial port speaks it: data and commands taken apart whatever the read
// boundaries, 0xFF doubled in data and in option values, and negotiations that settle.
#include "link/TelnetCodec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/Bytes.h"

namespace lumenor::telnet {
namespace {

using test::Bytes;
using test::BytesOf;
using test::HexOf;

// A command as the table writes it: its bytes without IAC (and without IAC SE after a value).
std::string TextOf(const std::vector<Command>& commands) {
    std::string text;
    for (const Command& c : commands) {
        Bytes bytes{c.Verb};
        // Telnet numbers SB, WILL, WONT, DO and DONT as FA to FE, and these carry an option byte.
        // Lower verbs such as F1 stand alone, so their Option is left out of the text.
        if (c.Verb >= Sb) bytes.push_back(c.Option);
        bytes.insert(bytes.end(), c.Value.begin(), c.Value.end());
        text += (text.empty() ? "" : " | ") + HexOf(bytes);
    }
    return text;
}

// Data and Commands are compared as text, so they must be spelled as HexOf and TextOf print:
// upper-case pairs, single spaces, " | " between commands.
struct DecodeCase {
    const char* Name;
    const char* Received;
    const char* Data;
    const char* Commands;
};

// GoogleTest finds this overload by argument type and prints the case name on a failure instead of
// the raw struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.Name; }

constexpr DecodeCase DecodeCases[] = {
    {"plain data", "01 02 7F", "01 02 7F", ""},
    {"a doubled 0xFF is one data byte", "01 FF FF 02 FF FF", "01 FF 02 FF", ""},
    {"negotiations between data", "01 FF FB 00 02 FF FE 01", "01 02", "FB 00 | FE 01"},
    {"a two-byte command", "41 FF F1 42", "41 42", "F1"},
    {"a doubled 0xFF inside a value", "FF FA 2C 65 00 00 FF FF FF F0 41", "41", "FA 2C 65 00 00 FF"},
    {"a value's end, then data that holds 0xFF", "FF FA 2C 6C 01 FF F0 41 FF FF 42", "41 FF 42", "FA 2C 6C 01"},
    {"a value that forgot its SE ends at the next command", "FF FA 2C 65 01 FF FD 00 41", "41",
     "FA 2C 65 01 | FD 00"},
    {"an endless value is dropped, not grown", "FF FA 2C 00*100 FF F0 41", "41", ""},
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

// Whole, and cut at every boundary: a read may end anywhere, inside a command too.
TEST_P(Decode, SplitsDataFromCommandsWhereverTheReadsEnd) {
    const DecodeCase& c = GetParam();
    const Bytes received = BytesOf(c.Received);
    // The bounds are inclusive: cut 0 and cut size() put the whole input into one Feed and nothing
    // into the other. "01 02 7F" is thus tried with four cuts, 0 to 3.
    for (std::size_t cut = 0; cut <= received.size(); ++cut) {
        // A fresh decoder for each cut keeps a half-read command of one pass out of the next.
        // Within a pass it must carry that state from the first Feed to the second, while data and
        // commands accumulate.
        Decoder decoder;
        Bytes data;
        std::vector<Command> commands;
        decoder.Feed(std::span(received).first(cut), data, commands);
        decoder.Feed(std::span(received).subspan(cut), data, commands);
        EXPECT_EQ(HexOf(data), c.Data) << "cut at " << cut;
        EXPECT_EQ(TextOf(commands), c.Commands) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Telnet, Decode, ::testing::ValuesIn(DecodeCases),
                         [](const auto& info) {
                             // GoogleTest takes letters, digits and underscores in a parameter
                             // name, so the rest is dropped: "plain data" becomes "plaindata".
                             // Names must still differ after that.
                             std::string name;
                             for (const char* p = info.param.Name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST(TelnetBytes, DoubleEvery0xFFInDataAndInOptionValues) {
    Bytes out;
    Escape(BytesOf("FF 01 FF FF"), out);
    EXPECT_EQ(HexOf(out), "FF FF 01 FF FF FF FF");
    // 9600 is 0x2580, sent high byte first as 00 00 25 80.
    EXPECT_EQ(HexOf(ComPort(SetBaudRate, BaudValue(9600))), "FF FA 2C 01 00 00 25 80 FF F0");
    // Each FF of the value is doubled, but the FF before the closing F0 is not: doubled, it would
    // read as data and the value would not end.
    EXPECT_EQ(HexOf(ComPort(SetBaudRate, BaudValue(0x00FF00FF))), "FF FA 2C 01 00 FF FF 00 FF FF FF F0");

    Decoder decoder;
    Bytes data;
    std::vector<Command> commands;
    decoder.Feed(ComPort(SetBaudRate, BaudValue(0xFFFFFFFF)), data, commands);
    ASSERT_EQ(commands.size(), 1u);
    // The first value byte is the COM-PORT command, here SetBaudRate, so the speed starts one byte
    // further on.
    EXPECT_EQ(BaudOf(std::span(commands[0].Value).subspan(1)), 0xFFFFFFFFu);
    EXPECT_EQ(BaudOf(BytesOf("25 80")), 0u) << "a speed is four bytes";
}

// Asked holds one verb and one option without the leading FF, while Received is raw wire bytes
// that go through a Decoder.
struct NegotiationCase {
    const char* Name;
    const char* Asked;     // what this end asked first (WILL or DO with an option), or nothing
    const char* Received;  // the peer's negotiations, one after the other
    const char* Replies;
    Options::State ComPort;  // our side of COM-PORT afterwards
};

void PrintTo(const NegotiationCase& c, std::ostream* os) { *os << c.Name; }

constexpr NegotiationCase NegotiationCases[] = {
    {"an offer taken up is not answered again", "FB 2C", "FF FD 2C FF FD 2C", "", Options::State::On},
    {"a refused offer", "FB 2C", "FF FE 2C", "", Options::State::Refused},
    {"the peer asks first", "", "FF FD 2C", "FF FB 2C", Options::State::On},
    {"unknown options are turned down", "", "FF FD 01 FF FB 01", "FF FC 01 FF FE 01", Options::State::Off},
    {"the peer's binary side is taken up once", "", "FF FB 00 FF FB 00", "FF FD 00", Options::State::Off},
    {"the peer switches an option off", "", "FF FD 2C FF FE 2C FF FE 2C", "FF FB 2C FF FC 2C",
     Options::State::Off},
};

class Negotiate : public ::testing::TestWithParam<NegotiationCase> {};

TEST_P(Negotiate, RepliesOnlyWhenAStateChanges) {
    const NegotiationCase& c = GetParam();
    // The first list holds the options this end agrees to perform, the second those it lets the
    // peer perform. COM-PORT is only in the first, so DO 2C gets WILL 2C, while option 01 is
    // refused both ways.
    Options options{{OptionBinary, OptionComPort}, {OptionBinary}};
    Bytes replies;
    if (const Bytes asked = BytesOf(c.Asked); !asked.empty()) options.Ask(asked[0], asked[1], replies);
    // Ask writes its own request into replies. It is cleared so that the comparison sees just what
    // the received commands caused.
    replies.clear();
    Decoder decoder;
    Bytes data;
    std::vector<Command> commands;
    decoder.Feed(BytesOf(c.Received), data, commands);
    // Order matters: in the last row DO 2C turns the option on, the first DONT 2C turns it off
    // with a WONT, and the second changes nothing and gets no reply.
    for (const Command& command : commands) options.Receive(command, replies);
    EXPECT_EQ(HexOf(replies), c.Replies);
    EXPECT_EQ(options.Ours(OptionComPort), c.ComPort);
}

INSTANTIATE_TEST_SUITE_P(Telnet, Negotiate, ::testing::ValuesIn(NegotiationCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Two ends that each offer and ask for everything they know settle, and then say nothing more.
TEST(TelnetOptions, TwoEndsSettleWithoutLooping) {
    Options client{{OptionBinary, OptionComPort}, {OptionBinary}};
    Options server{{OptionBinary}, {OptionBinary, OptionComPort}};
    Bytes toServer, toClient;
    client.Ask(Will, OptionBinary, toServer);
    client.Ask(Do, OptionBinary, toServer);
    client.Ask(Will, OptionComPort, toServer);
    server.Ask(Will, OptionBinary, toClient);
    server.Ask(Do, OptionComPort, toClient);
    Decoder atClient, atServer;
    int rounds = 0;
    // The bound stops the test from hanging if the two ends keep answering each other.
    for (; (!toServer.empty() || !toClient.empty()) && rounds < 10; ++rounds) {
        // Replies are gathered apart from the bytes being read, so both ends act on the same round
        // and their opening requests cross on the way.
        Bytes data, nextToServer, nextToClient;
        std::vector<Command> commands;
        atServer.Feed(toServer, data, commands);
        for (const Command& command : commands) server.Receive(command, nextToClient);
        // Feed appends, so without this the client would also receive the commands meant for the
        // server.
        commands.clear();
        atClient.Feed(toClient, data, commands);
        for (const Command& command : commands) client.Receive(command, nextToServer);
        EXPECT_TRUE(data.empty());
        toServer = nextToServer;
        toClient = nextToClient;
    }
    EXPECT_LT(rounds, 10) << "the negotiation never ended";
    EXPECT_EQ(client.Ours(OptionComPort), Options::State::On);
    EXPECT_EQ(server.Theirs(OptionComPort), Options::State::On);
    EXPECT_EQ(client.Ours(OptionBinary), Options::State::On);
    EXPECT_EQ(client.Theirs(OptionBinary), Options::State::On);
    EXPECT_EQ(server.Ours(OptionBinary), Options::State::On);
    // The server never asked for this one: it is on because the server accepted the client's WILL.
    EXPECT_EQ(server.Theirs(OptionBinary), Options::State::On);
}

}  // namespace
}  // namespace lumenor::telnet
