/*
 * Checks the tab-separated text lines of a schedule, holidays first and then three day types per
 * month, and that damaged counts cannot lead the formatting outside the arrays.
 */
#include "tariff/ScheduleLines.h"

#include <gtest/gtest.h>

#include "ZoneLists.h"

namespace lumenor {
namespace {

using test::Zones;

TEST(ScheduleLines, OneLinePerHolidayAndDayTypeWithItsZones) {
    TTariffList s;
    s.CelebCount = 2;
    // The braces fill Idx, Day, Month and Zones in that order.
    s.Celeb[0] = {0, 7, 1, Zones({{0, 0, 1}, {8, 0, 2}})};
    s.Celeb[1] = {0, 5, 13, Zones({{0, 0, 3}})};  // a month no list can name, from a hand-made file
    s.SeasonCount = 2;
    s.Season[0] = {1, Zones({{0, 0, 1}, {7, 30, 2}, {23, 0, 1}}), Zones({{0, 0, 2}}), Zones({})};
    s.Season[1].Month = 0;
    const std::vector<std::string> expected = {
        "07 января\t00:00 Т1  08:00 Т2",
        "05.13\t00:00 Т3",
        "Январь\tРабочие дни\t00:00 Т1  07:30 Т2  23:00 Т1",
        "Январь\tСубботы\t00:00 Т2",
        "Январь\tВоскресенья\t",
        "0\tРабочие дни\t",
        "0\tСубботы\t",
        "0\tВоскресенья\t",
    };
    EXPECT_EQ(ScheduleLines(s), expected);
}

TEST(ScheduleLines, CountsBeyondTheRecordAreNotFollowed) {
    TTariffList s;
    s.CelebCount = 10000;
    s.SeasonCount = -3;
    // The negative month count yields no lines, so all lines come from holidays, cut off at the
    // array's capacity.
    EXPECT_EQ(ScheduleLines(s).size(), static_cast<std::size_t>(TTariffList::CelebCapacity));
    TZoneList z;
    z.Count = 100000;
    const std::string text = ZonesText(z);
    int zones = 0;
    // Untouched zones all read 00:00, so counting that text counts the zones written.
    for (std::size_t at = text.find("00:00"); at != std::string::npos; at = text.find("00:00", at + 1)) ++zones;
    EXPECT_EQ(zones, TZoneList::Capacity);
}

}  // namespace
}  // namespace lumenor
