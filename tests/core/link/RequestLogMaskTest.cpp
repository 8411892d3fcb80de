// What the exchange log shows of requests that carry a secret: every secret byte and both
// checksum bytes as one "**" each, whatever their escaping, the rest as on the wire.
#include <gtest/gtest.h>

#include <sstream>

#include "base/ExchangeLog.h"
#include "link/FrameCodec.h"
#include "link/SecretFields.h"

namespace lumenor::test {
namespace {

// The bytes part of the log line of this request, addressed to serial number 0x01020304.
std::string LoggedRequest(std::uint8_t kind, std::uint8_t code, const std::vector<std::uint8_t>& data) {
    const auto plain = BuildPlainFrame(kind, 0x01020304, code, data);
    std::vector<std::uint8_t> encoded;
    std::vector<std::size_t> origins;
    CheckOutBuffer(plain, data.size(), encoded, &origins);
    const std::string line = LogLine(false, "Запрос:", encoded, 0, RequestLogMask(code, data.size(), origins));
    return line.substr(line.rfind('\t') + 1);
}

int Count(const std::string& text, const std::string& token) {
    std::istringstream in(text);
    int n = 0;
    for (std::string word; in >> word;) n += word == token;
    return n;
}

TEST(RequestLogMask, OpenCounterHidesTheAccessCodeAndTheChecksum) {
    EXPECT_EQ(LoggedRequest(KindSerial, 0x02, {0x01, 0x12, 0x34, 0x56, 0x78}),
              "F7 50 04 03 02 01 02 01 ** ** ** ** 83 ** ** 8C \r\n");
    // Bytes that travel as escape pairs give one "**" each: the line does not tell them apart.
    EXPECT_EQ(LoggedRequest(KindSerial, 0x02, {0x01, 0x80, 0xF7, 0x83, 0x8C}),
              "F7 50 04 03 02 01 02 01 ** ** ** ** 83 ** ** 8C \r\n");
}

TEST(RequestLogMask, EverySecretCarryingRequest) {
    const std::vector<std::uint8_t> escaping = {0x80, 0x83, 0x8C, 0xF7, 0x31, 0x32, 0x00, 0x00};
    struct Case {
        std::uint8_t kind, code;
        std::vector<std::uint8_t> data;
        int secretBytes;
        const char* shownAfterSecret;  // the first byte after the secret, shown as on the wire
    } cases[] = {
        {KindSerial, 0x15, escaping, 8, "83"},
        {KindSerial, 0x16, escaping, 8, "83"},
        {KindSerial, 0x26, {0x02, 0x01, 0x80, 0x83, 0x8C, 0xF7, 0, 0, 0, 0, 0x31, 0x31, 0x31, 0x31, 0, 0, 0, 0}, 16, "83"},
        {KindGroup, 0x40, {0x80, 0x83, 0x8C, 0xF7, 0, 0, 0, 0, 0x31, 0, 0, 0, 0, 0, 0, 0}, 16, "83"},
        {KindGroup, 0x41, {0x80, 0x83, 0x8C, 0xF7, 0, 0, 0, 0, 0x32, 0, 0, 0, 0, 0, 0, 0}, 16, "83"},
        {KindGroup, 0x42, {0x80, 0x83, 0x8C, 0xF7, 0, 0, 0, 0, 0xE8, 0x03}, 8, "E8"},
        {KindGroup, 0x43, {0x80, 0x83, 0x8C, 0xF7, 0, 0, 0, 0, 0x11, 0x22, 0x33}, 8, "11"},
        {KindGroup, 0x44, {0x80, 0x83, 0x8C, 0xF7, 0, 0, 0, 0, 0x02}, 8, "02"},
        {KindGroup, 0x45, {0x80, 0x83, 0x8C, 0xF7, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04}, 8, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int{c.code});
        const std::string logged = LoggedRequest(c.kind, c.code, c.data);
        EXPECT_EQ(Count(logged, "**"), c.secretBytes + 2) << logged;
        EXPECT_EQ(Count(logged, "80"), 0) << "no escape pair of a secret shows: " << logged;
        // Header, then the secret, then what follows it in clear, and the trailer.
        const std::string header = "F7 " + std::string(c.kind == KindGroup ? "52" : "50") + " 04 03 02 01 ";
        EXPECT_EQ(logged.rfind(header, 0), 0u) << logged;
        std::string secret;
        for (int i = 0; i < c.secretBytes; ++i) secret += "** ";
        const std::size_t at = logged.find(secret);
        ASSERT_NE(at, std::string::npos) << logged;
        EXPECT_EQ(logged.substr(at + secret.size(), 2), c.shownAfterSecret) << logged;
        EXPECT_TRUE(logged.ends_with("83 ** ** 8C \r\n")) << logged;
    }
}

TEST(RequestLogMask, RequestsWithoutSecretsAreLoggedAsOnTheWire) {
    EXPECT_EQ(LoggedRequest(KindSerial, 0x00, {0x01}), "F7 50 04 03 02 01 00 01 83 D5 01 8C \r\n");
}

// ---------------------------------------------------------------------------------------------
// The same request echoed back by a two-wire adapter, among the bytes the answer line shows.

struct Sent {
    std::vector<std::uint8_t> wire, mask;
};

Sent Request(std::uint8_t kind, std::uint8_t code, const std::vector<std::uint8_t>& data) {
    Sent sent;
    std::vector<std::size_t> origins;
    CheckOutBuffer(BuildPlainFrame(kind, 0x01020304, code, data), data.size(), sent.wire, &origins);
    sent.mask = RequestLogMask(code, data.size(), origins);
    return sent;
}

// Received bytes, each marked as a secret of the echo (must not show) or a byte of the answer
// (must show); noise and the echo's other bytes may go either way.
struct Received {
    enum Role : std::uint8_t { Other, Secret, AnswerByte };
    std::vector<std::uint8_t> bytes;
    std::vector<Role> roles;

    Received& Echo(const Sent& sent, std::size_t from = 0, std::size_t to = SIZE_MAX) {
        for (std::size_t i = from; i < std::min(to, sent.wire.size()); ++i) Add(sent.wire[i], sent.mask[i] == LogShown ? Other : Secret);
        return *this;
    }
    Received& Noise(std::uint8_t b) { return Add(b, Other); }
    Received& Answer(std::uint8_t code) {
        std::vector<std::uint8_t> wire;
        CheckOutBuffer(BuildPlainFrame(KindAnswer, 0x01020304, code, std::vector<std::uint8_t>{0x00}), 1, wire);
        for (const std::uint8_t b : wire) Add(b, AnswerByte);
        return *this;
    }
    Received& Add(std::uint8_t b, Role role) {
        bytes.push_back(b);
        roles.push_back(role);
        return *this;
    }
};

// Secrets in distinctive values and in every value that travels as an escape pair.
std::vector<std::uint8_t> SecretData(std::uint8_t code, std::size_t length) {
    static constexpr std::uint8_t Values[] = {0x80, 0xE1, 0x83, 0xE2, 0x8C, 0xE3, 0xF7, 0xE4};
    std::vector<std::uint8_t> data(length, 0x01);
    const DataRange secret = SecretDataBytes(code);
    for (std::size_t i = secret.From; i < secret.To; ++i) data[i] = Values[i % std::size(Values)];
    return data;
}

TEST(EchoLogMask, NoSecretOfAnEchoShowsAndTheAnswerStaysWhole) {
    const struct {
        std::uint8_t kind, code;
        std::size_t dataLength;
    } requests[] = {
        {KindSerial, 0x02, 5},  {KindSerial, 0x15, 8},  {KindSerial, 0x16, 8}, {KindSerial, 0x26, 18},
        {KindGroup, 0x40, 16},  {KindGroup, 0x41, 16},  {KindGroup, 0x42, 10}, {KindGroup, 0x43, 11},
        {KindGroup, 0x44, 9},   {KindGroup, 0x45, 12},
    };
    for (const auto& r : requests) {
        const Sent sent = Request(r.kind, r.code, SecretData(r.code, r.dataLength));
        const std::size_t n = sent.wire.size();
        std::vector<std::pair<std::string, Received>> cases = {
            {"whole echo", Received().Echo(sent).Answer(r.code)},
            {"behind noise", Received().Noise(0x11).Noise(0xF7).Echo(sent).Answer(r.code)},
            {"twice", Received().Echo(sent).Echo(sent).Answer(r.code)},
            {"alone", Received().Echo(sent)},
        };
        for (std::size_t at = 1; at < n; ++at) {
            const std::string where = " at " + std::to_string(at);
            cases.emplace_back("cut short" + where, Received().Echo(sent, 0, at).Answer(r.code));
            cases.emplace_back("cut short, nothing after" + where, Received().Echo(sent, 0, at));
            cases.emplace_back("start lost" + where, Received().Echo(sent, at).Answer(r.code));
            cases.emplace_back("byte damaged" + where,
                               Received().Echo(sent, 0, at).Noise(0x55).Echo(sent, at + 1).Answer(r.code));
        }
        for (const auto& [name, received] : cases) {
            SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int{r.code} << ", " << name);
            const std::vector<std::uint8_t> mask = EchoLogMask(received.bytes, sent.wire, sent.mask);
            ASSERT_EQ(mask.size(), received.bytes.size());
            for (std::size_t i = 0; i < mask.size(); ++i) {
                const bool shown = mask[i] == LogShown;
                EXPECT_FALSE(received.roles[i] == Received::Secret && shown) << "byte " << i;
                EXPECT_FALSE(received.roles[i] == Received::AnswerByte && !shown) << "byte " << i;
            }
        }
        // A whole echo reads as the request line does: one "**" per secret byte and per checksum byte.
        const auto Line = [](std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask) {
            const std::string line = LogLine(false, "", bytes, 0, mask);
            return line.substr(line.rfind('\t') + 1, line.size() - line.rfind('\t') - 3);
        };
        const Received twice = Received().Echo(sent).Echo(sent);
        const std::string request = Line(sent.wire, sent.mask);
        EXPECT_EQ(Line(twice.bytes, EchoLogMask(twice.bytes, sent.wire, sent.mask)), request + request);
    }
}

TEST(EchoLogMask, RequestsWithoutSecretsLeaveTheAnswerLineAlone) {
    const Sent sent = Request(KindSerial, 0x00, {0x01});
    const Received received = Received().Echo(sent).Answer(0x00);
    EXPECT_TRUE(EchoLogMask(received.bytes, sent.wire, sent.mask).empty());
}

}  // namespace
}  // namespace lumenor::test
