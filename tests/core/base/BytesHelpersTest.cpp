// The tests' own byte notation: tables of cases are written in it, so a typo must fail loudly
// rather than send other bytes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/Bytes.h"

namespace lumenor::test {
namespace {

TEST(BytesHelpers, TextAndBytesAreEachOthersReverse) {
    const struct {
        const char* text;
        Bytes bytes;
        const char* printed;
    } cases[] = {
        {"F7 50 0a", {0xF7, 0x50, 0x0A}, "F7 50 0A"},
        {"  1\t02\r\n", {0x01, 0x02}, "01 02"},
        {"FF*3 00", {0xFF, 0xFF, 0xFF, 0x00}, "FF FF FF 00"},
        {"83*0", {}, ""},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BytesOf(c.text), c.bytes) << c.text;
        EXPECT_EQ(HexOf(c.bytes), c.printed) << c.text;
    }
    for (const char* typo : {"F7 5O", "123", "0x05", "F7*", "F7*-1", "F7*2x", "-1", "*3"})
        EXPECT_THROW(BytesOf(typo), std::invalid_argument) << typo;
}

TEST(BytesHelpers, LittleEndianAndPieces) {
    EXPECT_EQ(LeBytes(0x12345678, 4), BytesOf("78 56 34 12"));
    EXPECT_EQ(LeBytes(0x0102030405060708, 3), BytesOf("08 07 06"));
    Bytes out = BytesOf("AA");
    PutLe(out, 0xBEEF, 2);
    EXPECT_EQ(out, BytesOf("AA EF BE"));
    EXPECT_EQ(Join(BytesOf("01"), Repeat(BytesOf("02 03"), 2)), BytesOf("01 02 03 02 03"));
}

}  // namespace
}  // namespace lumenor::test
