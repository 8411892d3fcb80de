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

}  // namespace
}  // namespace lumenor::test
