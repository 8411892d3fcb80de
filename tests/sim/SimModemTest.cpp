// The simulated modem's own rules: commands with echo until ATE0, the dial's answers, and "+++"
// that counts only with its guard time of silence on both sides.
#include <gtest/gtest.h>

#include <string>

#include "SimModem.h"

namespace lumenor::sim {
namespace {

using namespace std::chrono_literals;

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(SimModem, CommandsAreEchoedUntilATE0AndTheDialConnects) {
    SimModem modem;
    const auto t = LineClock::now();
    EXPECT_EQ(Text(modem.FromProgram(Bytes("AT\r"), t).ToProgram), "AT\r\r\nOK\r\n");
    EXPECT_EQ(Text(modem.FromProgram(Bytes("ATE0\r"), t).ToProgram), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(Text(modem.FromProgram(Bytes("junk AT&F\r"), t).ToProgram), "\r\nOK\r\n");
    const SimModem::Heard dial = modem.FromProgram(Bytes("ATD123\r"), t);
    EXPECT_EQ(Text(dial.ToProgram), "\r\nCONNECT 9600\r\n");
    EXPECT_TRUE(dial.ToMeters.empty());
    EXPECT_TRUE(modem.Online());
}

TEST(SimModem, PlusesCountAsTheEscapeOnlyWithSilenceOnBothSides) {
    const struct {
        const char* Name;
        std::chrono::milliseconds Before, After;
        const char* Data;
        bool Escaped;
    } cases[] = {
        {"guarded", 600ms, 600ms, "+++", true},
        {"no silence before", 100ms, 600ms, "+++", false},
        {"no silence after", 600ms, 100ms, "+++", false},
        {"more than three", 600ms, 600ms, "++++", false},
        {"within data", 600ms, 600ms, "a+++", false},
    };
    for (const auto& c : cases) {
        SimModem modem;
        auto t = LineClock::now();
        modem.FromProgram(Bytes("ATE0\rATD1\r"), t);
        modem.FromProgram(Bytes("data"), t);
        t += c.Before;
        EXPECT_EQ(Text(modem.FromProgram(Bytes(c.Data), t).ToMeters), c.Data) << c.Name;
        t += c.After;
        EXPECT_EQ(Text(modem.Tick(t)), c.Escaped ? "\r\nOK\r\n" : "") << c.Name;
        EXPECT_EQ(modem.Online(), !c.Escaped) << c.Name;
        const SimModem::Heard next = modem.FromProgram(Bytes("ATH\r"), t);
        EXPECT_EQ(Text(next.ToProgram), c.Escaped ? "\r\nNO CARRIER\r\n" : "") << c.Name;
        EXPECT_EQ(Text(next.ToMeters), c.Escaped ? "" : "ATH\r") << c.Name;
    }
}

TEST(SimModem, FaultsAnswerTheDialOrDropTheCallHalfWayThroughAnAnswer) {
    for (const auto& [fault, word] : {std::pair{"busy", "BUSY"}, {"noanswer", "NO ANSWER"},
                                      {"nodialtone", "NO DIALTONE"}, {"nocarrier", "NO CARRIER"}, {"error", "ERROR"}}) {
        SimModem modem(*ParseModemFault(fault));
        EXPECT_EQ(Text(modem.FromProgram(Bytes("ATE0D123\r"), LineClock::now()).ToProgram),
                  "ATE0D123\r\r\n" + std::string(word) + "\r\n");
        EXPECT_FALSE(modem.Online()) << fault;
    }
    EXPECT_FALSE(ParseModemFault("busy:2"));
    EXPECT_FALSE(ParseModemFault("drop:0"));
    EXPECT_FALSE(ParseModemFault("loud"));

    SimModem silent(*ParseModemFault("silent"));
    EXPECT_EQ(Text(silent.FromProgram(Bytes("ATE0\rATD1\r"), LineClock::now()).ToProgram), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(Text(silent.FromProgram(Bytes("+"), LineClock::now()).ToProgram), "\r\nNO CARRIER\r\n");

    SimModem dropping(*ParseModemFault("drop:2"));
    dropping.FromProgram(Bytes("ATE0\rATD1\r"), LineClock::now());
    const auto answer = [&] {
        std::vector<DueBytes> out = {{LineClock::now(), {1, 2, 3, 4}}, {LineClock::now(), {5, 6}}};
        dropping.FromMeters(out);
        std::string bytes;
        for (const DueBytes& d : out) bytes += Text(d.Bytes);
        return bytes;
    };
    EXPECT_EQ(answer(), "\x01\x02\x03\x04\x05\x06");
    EXPECT_EQ(answer(), "\x01\x02\x03\r\nNO CARRIER\r\n");
    EXPECT_FALSE(dropping.Online());
    EXPECT_EQ(answer(), "");
}

}  // namespace
}  // namespace lumenor::sim
