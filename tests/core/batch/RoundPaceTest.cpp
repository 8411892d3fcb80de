// The words a round's dialog uses for its pace and a reason inside a sentence.
#include <gtest/gtest.h>

#include "batch/MeterFailureText.h"
#include "batch/RoundPace.h"

namespace lumenor {
namespace {

using std::chrono::milliseconds;

TEST(RoundPace, TimeLeftIsTheMetersToComeAtTheAveragePaceRoundedUp) {
    const struct {
        long long Elapsed;
        std::size_t Done, Total;
        const char* Text;
    } cases[] = {
        {8500, 1, 3, "осталось около 0:17"},
        {3000, 2, 3, "осталось около 0:02"},    // 1.5 s a meter, rounded up
        {61000, 1, 2, "осталось около 1:01"},
        {5000, 0, 3, ""},                      // no pace before the first meter
        {5000, 3, 3, ""},                      // nothing left
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeLeftText(milliseconds(c.Elapsed), c.Done, c.Total), c.Text) << c.Elapsed << " " << c.Done;
    EXPECT_EQ(MeterTimeText(milliseconds(8549)), "8.5");
    EXPECT_EQ(MeterTimeText(milliseconds(8550)), "8.6");
    EXPECT_EQ(MeterTimeText(milliseconds(0)), "0.0");
}

TEST(RoundPace, AStatusInsideASentenceStartsInLowerCase) {
    EXPECT_EQ(StatusInSentence("Нет ответа"), "нет ответа");
    EXPECT_EQ(StatusInSentence("Прервано"), "прервано");  // П: the second row of the capitals
    EXPECT_EQ(StatusInSentence("Отчет не записан: это папка"), "отчет не записан: это папка");
    EXPECT_EQ(StatusInSentence("Яблоко"), "яблоко");
    EXPECT_EQ(StatusInSentence("нет"), "нет");
    EXPECT_EQ(StatusInSentence("Ok"), "Ok");
    EXPECT_EQ(StatusInSentence(""), "");
}

}  // namespace
}  // namespace lumenor
