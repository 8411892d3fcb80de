// The line over a gateway's Telnet COM-port control, against the simulator's gateway in memory:
// a meter whose answers hold 0xFF is read as on a serial port whatever the read boundaries, the
// gateway's port is set and purged, and gateways that will not play end in words.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MemoryGateway.h"
#include "MemoryLine.h"
#include "link/MeterLink.h"
#include "link/Rfc2217Line.h"
#include "link/Rfc2217LineFactory.h"
#include "meter/Meter.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

namespace lumenor {
namespace {

using test::MemoryGateway;

// Its serial number's bytes, least significant first, are 01 FF FF 00: every frame to and from
// it holds 0xFF.
constexpr std::uint32_t SerialWithFF = 0x00FFFF01;

sim::SimState MeterWithFF() {
    sim::SimState state = sim::DefaultState();
    state.SerialNumber = SerialWithFF;
    return state;
}

struct ReadCase {
    const char* Name;
    int Speed;
    std::size_t Chunk;  // bytes per read of the connection
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.Name; }

class GatewayRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GatewayRead, AMeterWhoseFramesHold0xFFIsReadAsOnASerialPort) {
    const ReadCase& c = GetParam();
    sim::MemorySimulator simulator(MeterWithFF());
    auto gateway = std::make_unique<MemoryGateway>(simulator.MakeLine(c.Speed), MemoryGateway::Mode::Serves);
    MemoryGateway* far = gateway.get();
    far->Chunk = c.Chunk;
    const std::optional<LineAddress> address = ParseLineAddress("rfc2217://gateway:4001");
    ASSERT_TRUE(address);

    test::TempDir dir;
    const std::string log = dir.File("lumenor.log");
    LineSettings settings;
    test::RecordingUi ui;
    MeterLink link(settings, ui, log);
    link.UseLine(MakeRfc2217Line(std::move(gateway), *address));
    Meter meter(link);
    ASSERT_TRUE(link.Start());
    const sim::Rfc2217Server& server = far->Server();
    EXPECT_TRUE(server.ComPortOn());
    EXPECT_EQ(server.Baud(), static_cast<std::uint32_t>(c.Speed));
    // The modem lines as a serial port of ours sets them: DTR on, RTS off while open, RTS on after.
    EXPECT_TRUE(server.Dtr());
    EXPECT_FALSE(server.Rts());
    Challenge challenge{};
    Cardinal serial = 0;
    const ExchangeResult result = meter.CheckCounter(MeterTarget::BySerial(SerialWithFF), 1, challenge, serial);
    link.Stop();

    EXPECT_EQ(result.Outcome, ExchangeOutcome::Done);
    EXPECT_EQ(serial, SerialWithFF);
    EXPECT_TRUE(server.Rts());
    EXPECT_GE(server.Purges(), 2) << "once on opening, once before the request";

    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("RFC 2217: порт шлюза: " + std::to_string(c.Speed) + " бит/с"), std::string::npos)
        << text.str();
    EXPECT_EQ(text.str().find("без подтверждения"), std::string::npos) << text.str();
}

constexpr ReadCase ReadCases[] = {
    {"ByteByByte", 9600, 1},
    {"InBursts", 2400, 4096},
};

INSTANTIATE_TEST_SUITE_P(Rfc2217, GatewayRead, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct RefusalCase {
    const char* Name;
    MemoryGateway::Mode Mode;
    const char* Error;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }

constexpr RefusalCase RefusalCases[] = {
    {"RefusesTheControl", MemoryGateway::Mode::Refuses,
     "rfc2217://gateway:4001: шлюз не поддерживает управление портом (RFC 2217)"},
    {"AnswersNothing", MemoryGateway::Mode::Silent, "rfc2217://gateway:4001: шлюз не отвечает на согласование RFC 2217"},
    {"SaysItIsTaken", MemoryGateway::Mode::SaysTaken,
     "rfc2217://gateway:4001: шлюз закрыл соединение: Port already in use"},
};

class GatewayRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GatewayRefusal, AGatewayThatWillNotNegotiateDoesNotOpenAndSaysWhy) {
    const RefusalCase& c = GetParam();
    sim::MemorySimulator simulator;
    Rfc2217Line line(std::make_unique<MemoryGateway>(simulator.MakeLine(), c.Mode), "rfc2217://gateway:4001", 100);
    EXPECT_FALSE(line.Open({}));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(line.Result(), PortResult::Failed);
    EXPECT_EQ(line.LastError(), c.Error);
}

INSTANTIATE_TEST_SUITE_P(Rfc2217, GatewayRefusal, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Some gateways never confirm DTR/RTS: the line opens all the same, the log says which went
// unconfirmed, and the next opening does not wait for it again.
TEST(Rfc2217, AnUnconfirmedSettingIsNotedAndNotAwaitedAgain) {
    sim::MemorySimulator simulator(MeterWithFF());
    auto gateway = std::make_unique<MemoryGateway>(simulator.MakeLine(), MemoryGateway::Mode::Serves);
    gateway->ConfirmsControl = false;
    gateway->Chunk = 4096;
    MemoryGateway* far = gateway.get();
    Rfc2217Line line(std::move(gateway), "rfc2217://gateway:4001");
    std::vector<std::string> notes;
    line.SetNotes([&](std::string_view text) { notes.emplace_back(text); });
    for (int opening = 0; opening < 2; ++opening) {
        far->Waits = 0;
        ASSERT_TRUE(line.Open({}));
        ASSERT_EQ(notes.size(), opening + 1u);
        EXPECT_NE(notes.back().find("; без подтверждения: SET-CONTROL"), std::string::npos) << notes.back();
        if (opening == 0)
            EXPECT_GT(far->Waits, 0) << "the confirmation is waited for";
        else
            EXPECT_EQ(far->Waits, 0) << "everything else is confirmed at once";
        line.Close();
    }

    // Data that holds 0xFF goes doubled and comes back single, with nothing of Telnet in it.
    ASSERT_TRUE(line.Open({}));
    const std::vector<std::uint8_t> junk{0x55, 0xFF, 0x01};
    far->Received.clear();
    ASSERT_TRUE(line.Send(junk, 100, {}));
    const std::vector<std::uint8_t> doubled{0x55, 0xFF, 0xFF, 0x01};
    EXPECT_EQ(std::vector<std::uint8_t>(far->Received.end() - 4, far->Received.end()), doubled);
    line.Close();
}

}  // namespace
}  // namespace lumenor
