// What the archive and event lists show, computed from the records.
#include <gtest/gtest.h>

#include "meter/Encodings.h"
#include "pages/ArchivePage.h"
#include "pages/EventLogPage.h"
#include "pages/EventLogReading.h"
#include "pages/PageFormat.h"
#include "pages/SliceChart.h"
#include "support/Bytes.h"

namespace lumenor::test {
namespace {

// One month and three half hours whose raw values lead to different texts. Counters keep decimal
// digits in hex nibbles, the last two after the point, so 0x00860915 reads 8609.15. The table's
// Status1 0x0F marks tariffs 1 to 4 as present: T4 holds 0 and shows 0.0, while T5, also 0, shows
// --. In the month record itself Status1 and Status2 are the month and the year.
TArchiveData MarchArchive() {
    TArchiveData a;
    a.Valid1 = true;
    a.Months.Status1 = 0x0F;
    a.Months.Status2 = 0x81;
    a.Months.Count = 1;
    TCounterReadings& m = a.Months.Items[0];
    m.Status1 = 3;
    m.Status2 = 13;
    m.Cntr = {0x00860915, 0x1250, 0x31416, 0, 0, 0, 0, 0};
    m.Sum = 0x00123456;
    a.Valid2 = true;
    a.MinCount = 3;
    // The list shows slices in thousandths, so 1234 becomes 1.234. Zero is a real reading, while
    // 0xFFFF marks a missing one.
    a.Mins[0] = {EncodeDateTime(2013, 3, 5, 14, 30, 0), 1234};
    a.Mins[1] = {EncodeDateTime(2013, 3, 5, 15, 0, 0), 0};
    a.Mins[2] = {EncodeDateTime(2013, 3, 5, 15, 30, 0), 0xFFFF};
    return a;
}

TEST(ArchiveRows, MonthsThenSlicesWithTheirTexts) {
    const std::vector<ArchiveRow> rows = UpdatePage6Rows(MarchArchive());
    ASSERT_EQ(rows.size(), 4u);
    // Dates are packed with the year lowest, then the month, then the day: 3 * 256 + 13 = 781 for
    // March 2013, and 5 * 65536 more for the 5th. The day part stays 0 in a month row.
    EXPECT_EQ(rows[0].Date, 3 * 256 + 13);
    EXPECT_EQ(rows[1].Date, 5 * 65536 + 3 * 256 + 13);
    // -1 because a month has no bar in the chart.
    EXPECT_EQ(rows[0].Slice, -1);
    EXPECT_EQ(rows[3].Slice, 2);  // the chart's bar of the row
    using C = ArchiveColumn;
    const struct {
        int row;
        C column;
        const char* text;
    } cases[] = {
        {0, C::Type, "М"},       {0, C::Date, "03.2013"},   {0, C::Time, ""},
        {0, C::T1, "8609.15"},   {0, C::T2, "12.5"},        {0, C::T3, "314.16"},
        {0, C::T4, "0.0"},       {0, C::T5, "--"},          {0, C::T8, "--"},
        {0, C::Sum, "1234.56"},  {1, C::Type, "С"},         {1, C::Date, "05.03.2013"},
        {1, C::Time, "14:30:00"}, {1, C::T1, "--"},         {1, C::Sum, "1.234"},
        {2, C::Sum, "0.0"},      {2, C::Time, "15:00:00"},  {3, C::Sum, "--"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveCellText(rows[static_cast<std::size_t>(c.row)], c.column), c.text)
            << "row " << c.row << " column " << static_cast<int>(c.column);
}

TEST(ArchiveRows, VisibleTextsIsoDatesAndMachineValues) {
    const std::vector<ArchiveRow> rows = UpdatePage6Rows(MarchArchive());
    // Twelve texts a row: type, date, time, eight tariffs and the sum. A slice fills only the sum,
    // so its tariffs are all dashes.
    EXPECT_EQ(ArchiveRowTexts(rows[1]), (std::vector<std::string>{"С", "05.03.2013", "14:30:00", "--", "--", "--", "--",
                                                                  "--", "--", "--", "--", "1.234"}));
    EXPECT_EQ(ArchiveIsoDate(rows[0]), "2013-03");
    EXPECT_EQ(ArchiveIsoDate(rows[1]), "2013-03-05");
    // The machine value of a missing reading is empty, where the list shows dashes.
    EXPECT_EQ(ArchiveValueText(rows[0], ArchiveColumn::T5), "");
    EXPECT_EQ(ArchiveValueText(rows[0], ArchiveColumn::T1), "8609.15");
    EXPECT_EQ(ArchiveValueText(rows[3], ArchiveColumn::Sum), "");
}

// Only the flags change here. The counts stay at 1 and 3, so rows must depend on the flags and not
// on the counts alone.
TEST(ArchiveRows, InvalidPartsGiveNoRows) {
    TArchiveData a = MarchArchive();
    a.Valid1 = false;
    EXPECT_EQ(UpdatePage6Rows(a).size(), 3u);
    a.Valid2 = false;
    EXPECT_TRUE(UpdatePage6Rows(a).empty());
}

// An index inside the list is kept, one outside falls back to the first row, and an empty list
// gives -1. With 10 rows, index 10 is already outside.
TEST(ArchiveRows, SelectionIsKeptWhileTheRowExists) {
    EXPECT_EQ(KeptRow(5, 10), 5);  // shared by both lists
    EXPECT_EQ(KeptRow(10, 10), 0);
    EXPECT_EQ(KeptRow(-1, 10), 0);
    EXPECT_EQ(KeptRow(3, 0), -1);
}

// An event entry holding the given bytes. They must fit the entry's Data array, since nothing here
// cuts them.
TRegistryItem Item(std::vector<Byte> data, Cardinal stamp = 0) {
    TRegistryItem item;
    item.DT = stamp;
    item.DataSize = static_cast<Byte>(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) item.Data[i] = data[i];
    return item;
}

Cardinal Stamp(int y, int mo, int d, int h, int mi, int s) { return ConvertDateTime(EncodeDateTime(y, mo, d, h, mi, s)); }

// Causes are bit masks with one text a bit: 0x05 sets bits 0 and 2 and joins their texts with a
// comma, while bits without a text, such as 0xE0 for type 11, add nothing. Type 5 carries a packed
// time stamp; with fewer than four bytes or an invalid stamp only the caption remains. For type 14
// the report has one space less after the colon than the list, but type 10 keeps both spaces in
// the report.
TEST(EventTexts, SpecificTextByType) {
    const struct {
        int type;
        std::vector<Byte> data;
        bool forReport;
        const char* text;
    } cases[] = {
        {5, LeBytes(Stamp(2014, 2, 1, 3, 4, 5), 4), false, "Старое дата и время: 01.02.2014 03:04:05"},
        {5, LeBytes(0xFFFFFFFF, 4), false, "Старое дата и время: "},
        {5, {1, 2}, false, "Старое дата и время: "},
        {10, {0x05}, false, "Причина отключения:  превышен лимит мощ. нагрузки, высокое сетевое напряжение"},
        {10, {0x00}, false, "Причина отключения: "},
        {10, {0x08}, false, "Причина отключения:  команда через последовательный интерфейс"},
        {10, {}, false, "Причина отключения: "},
        {11, {0x1F}, false,
         "Причина включения:  истек заданный промежуток времени, команда через послед. интерфейс, понижение сет. "
         "напряжения до нормы, теплый старт микроконтроллера, холодный старт микроконтроллера"},
        {11, {0xE0}, false, "Причина включения: "},
        {14, {0x0C}, false, "Код ошибки:  неисправность внешнего ПЗУ, разряд резервной батарейки"},
        {14, {0x01}, true, "Код ошибки: холодный старт микроконтроллера"},
        {14, {0x00}, true, "Код ошибки:"},
        {10, {0x02}, true, "Причина отключения:  превышен лимит потр. электроэнергии"},
        {1, {0xFF}, false, ""},
        {7, {}, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventSpecText(static_cast<Byte>(c.type), Item(c.data), c.forReport), c.text) << c.type;
}

TEST(EventTexts, HexOfTheSpecificData) {
    EXPECT_EQ(EventSpecHex(Item({})), "");
    EXPECT_EQ(EventSpecHex(Item({0x0A, 0x1B, 0x00})), " 0A 1B 00");
}

TEST(EventRows, NewestFirstWithDateTextsAndInvalidStampsWithoutTime) {
    TRegistryData r;
    r.Valid = true;
    r.RegType = 10;
    r.Count = 4;
    r.Items[0] = Item({0x01}, Stamp(2014, 3, 5, 8, 0, 0));
    // Compared as an unsigned number this is the largest stamp, so the entry sorts to the top
    // although it has no date to show.
    r.Items[1] = Item({}, 0xFFFFFFFF);
    r.Items[2] = Item({0x05}, Stamp(2014, 3, 9, 23, 59, 59));
    r.Items[3] = Item({0x04}, Stamp(2013, 12, 31, 0, 0, 1));
    const std::vector<EventRow> rows = UpdatePage8Rows(r);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].DateText, "");  // the largest packed value, not a date-time
    EXPECT_EQ(rows[1].DateText, "09.03.2014 23:59:59");
    EXPECT_EQ(rows[2].DateText, "05.03.2014 08:00:00");
    EXPECT_EQ(rows[3].DateText, "31.12.2013 00:00:01");
    EXPECT_EQ(rows[1].Spec, "Причина отключения:  превышен лимит мощ. нагрузки, высокое сетевое напряжение");
    EXPECT_EQ(rows[1].SpecHex, " 05");
    EXPECT_EQ(rows[3].EType, 10);
    EXPECT_EQ(EventIsoDate(rows[1]), "2014-03-09T23:59:59");
    EXPECT_EQ(EventIsoDate(rows[0]), "");
    EXPECT_EQ(r.Items[0].DT, 0xFFFFFFFFu);  // sorted in the record too, as the report prints it
    // Count is still 4 here; the flag alone empties the list.
    r.Valid = false;
    EXPECT_TRUE(UpdatePage8Rows(r).empty());
}

// Entries of the same second: the selection sort moves the first of them up and swaps the one it
// displaces behind, so their order follows the swaps, not the meter's order.
TEST(EventRows, EqualStampsComeOutInSelectionSortOrder) {
    TRegistryData r;
    r.Count = 3;
    r.Items[0] = Item({0xA}, Stamp(2014, 3, 5, 8, 0, 0));
    r.Items[1] = Item({0xB}, Stamp(2014, 3, 5, 8, 0, 0));
    r.Items[2] = Item({0xC}, Stamp(2014, 3, 6, 8, 0, 0));
    // The first pass swaps C, the newest, with A, giving C, B, A. B and A then tie, and a tie
    // moves nothing.
    SortEventsNewestFirst(r);
    EXPECT_EQ(r.Items[0].Data[0], 0xC);
    EXPECT_EQ(r.Items[1].Data[0], 0xB);  // a stable sort would put A here
    EXPECT_EQ(r.Items[2].Data[0], 0xA);
}

}  // namespace
}  // namespace lumenor::test

namespace lumenor::test {
namespace {

// A missing value keeps its bar, only without a value, so bar numbers go on matching slice
// numbers. Zero counts as a value. The text spans half an hour and is dated by its start: the bar
// from 23:30 ends at 00:00 but stays under 05.03.
TEST(LoadChart, OneBarPerSliceWithItsTextAndNoneForMissingValues) {
    TArchiveData a;
    a.Valid2 = true;
    a.MinCount = 3;
    a.Mins[0] = {EncodeDateTime(2013, 3, 5, 23, 0, 0), 1234};
    a.Mins[1] = {EncodeDateTime(2013, 3, 5, 23, 30, 0), 0xFFFF};
    a.Mins[2] = {EncodeDateTime(2013, 3, 6, 0, 0, 0), 0};
    const std::vector<LoadBar> bars = LoadChartBars(a);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].Text, "05.03.2013 23:00–23:30: 1234 Вт*ч");
    EXPECT_FALSE(bars[1].HasValue);
    EXPECT_EQ(bars[1].Text, "05.03.2013 23:30–00:00: нет данных");
    EXPECT_TRUE(bars[2].HasValue);
    // The peak passes over the missing slice, whose raw 0xFFFF would otherwise win with 65535.
    EXPECT_EQ(LoadChartPeak(bars), 1234);
    a.Valid2 = false;
    EXPECT_TRUE(LoadChartBars(a).empty());
}

}  // namespace
}  // namespace lumenor::test
