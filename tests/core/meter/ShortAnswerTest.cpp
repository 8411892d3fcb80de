// An answer shorter than its command expects leaves the missing fields zero: the data end
// marker, checksum and end byte that follow a short data field are never read as values.
#include <gtest/gtest.h>

#include "meter/Crc32.h"
#include "core/meter/CommandFixture.h"

namespace lumenor::test {
namespace {

class ShortAnswerTest : public CommandFixture {};

TEST_F(ShortAnswerTest, MissingFieldsReadZero) {
    StartOpen();
    Word limPwr = 1, limEng = 1, timeOff = 1;
    Byte fine = 1;
    AnswerNext(0x0A, BytesOf("E8 03"));
    ASSERT_TRUE(Commands().ReadCounterVars(target, limPwr, limEng, timeOff, fine));
    EXPECT_EQ(limPwr, 1000);
    EXPECT_EQ(limEng, 0);
    EXPECT_EQ(timeOff, 0);
    EXPECT_EQ(fine, 0);

    AnswerNext(0x0A, {});
    ASSERT_TRUE(Commands().ReadCounterVars(target, limPwr, limEng, timeOff, fine));
    EXPECT_EQ(limPwr, 0);

    Cardinal address = 0;
    Challenge challenge{};
    challenge.fill(7);
    AnswerNext(0x00, BytesOf("11 22"));
    ASSERT_TRUE(Commands().CheckCounter(MeterTarget{}, 1, challenge, address));
    EXPECT_EQ(address, 3141592u) << "the address comes from the frame header, not the data";
    EXPECT_EQ(challenge, (Challenge{0x11, 0x22, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace lumenor::test
