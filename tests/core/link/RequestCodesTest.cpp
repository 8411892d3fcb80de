// The command codes the end-to-end tests read back from an exchange log: the request line is
// decoded as a frame, so escape pairs in the address and masked secrets leave the code in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ExchangeLog.h"
#include "link/FrameCodec.h"
#include "link/SecretFields.h"
#include "support/Bytes.h"
#include "support/RequestCodes.h"

namespace lumenor::test {
namespace {

// The log line of this request as the link writes it, secrets masked.
std::string RequestLine(std::uint8_t kind, std::uint32_t address, std::uint8_t code, const Bytes& data) {
    Bytes wire;
    std::vector<std::size_t> origins;
    CheckOutBuffer(BuildPlainFrame(kind, address, code, data), data.size(), wire, &origins);
    return LogLine(false, "Запрос:", wire, 0, RequestLogMask(code, data.size(), origins));
}

TEST(RequestCodes, EscapedAddressesAndMaskedSecretsLeaveTheCodeInPlace) {
    const struct {
        const char* name;
        std::uint8_t kind;
        std::uint32_t address;
        std::uint8_t code;
        Bytes data;
    } cases[] = {
        {"plain serial", KindSerial, 3141592, 0x05, BytesOf("FF 01")},
        {"serial 0x00000080", KindSerial, 0x00000080, 0x05, BytesOf("FF 01")},
        {"start byte in the system number", KindSystem, 0x00F70000, 0x0A, {}},
        {"every address byte escaped", KindSerial, 0x80838CF7, 0x2B, {}},
        {"open access: the access code masked", KindSerial, 0x83000000, 0x02, BytesOf("01 80 F7 83 8C")},
        {"group password masked, escaped group", KindGroup, 0x0083, 0x42, BytesOf("31*8 E8 03")},
    };
    std::string log = LogLine(true, "", {}, 0);
    std::vector<int> expected;
    for (const auto& c : cases) {
        const std::string line = RequestLine(c.kind, c.address, c.code, c.data);
        EXPECT_EQ(RequestCodesOf(line), std::vector<int>{c.code}) << c.name << ": " << line;
        log += line + LogLine(false, "Ответ:", BytesOf("F7 A0 00 00 00 00 00 83 00 00 8C"), 0);
        expected.push_back(c.code);
    }
    EXPECT_EQ(RequestCodesOf(log), expected) << "answer lines are passed over";
}

TEST(RequestCodes, BytesOutsideAFrameGiveNoCode) {
    for (const char* bytes : {"55 55 55 55 55", "F7 50 80 00 00 00 00", "80 00 F7 50 01"}) {
        const std::string log = LogLine(false, "Запрос:", BytesOf(bytes), 0) + RequestLine(KindSerial, 1, 0x2B, {});
        EXPECT_EQ(RequestCodesOf(log), std::vector<int>{0x2B}) << bytes;
    }
    EXPECT_EQ(RequestCodesOf("01.01.2014 00:00:00.0\tЗапрос:\t** **\r\n"), std::vector<int>{});
}

}  // namespace
}  // namespace lumenor::test
