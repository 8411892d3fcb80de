// Rows as comma-separated values, for programs and for a spreadsheet, alone or as one table of
// many sources.
#include <gtest/gtest.h>

#include <sstream>

#include "base/CsvWriter.h"

namespace lumenor::test {
namespace {

// Quotes depend on the style's separator: a comma forces them in Rfc4180 and a semicolon in Excel.
// Quotes inside a field are doubled, and a line break is kept inside the quotes. Excel output
// starts with a UTF-8 byte order mark, which stays outside them.
TEST(CsvWriterTest, FieldsAreQuotedOnlyWhenTheyMustBe) {
    const struct {
        CsvStyle Style;
        std::string Field, Written;
    } cases[] = {
        {CsvStyle::Rfc4180, "plain; text", "plain; text"},
        {CsvStyle::Rfc4180, "a,b", "\"a,b\""},
        {CsvStyle::Rfc4180, "say \"hi\"", "\"say \"\"hi\"\"\""},
        {CsvStyle::Rfc4180, "two\r\nlines", "\"two\r\nlines\""},
        {CsvStyle::Excel, "a,b", "\xEF\xBB\xBF" "a,b"},
        {CsvStyle::Excel, "a;b", "\xEF\xBB\xBF\"a;b\""},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        CsvWriter(out, c.Style).Row({c.Field});
        EXPECT_EQ(out.str(), c.Written + "\n") << c.Field;
    }
}

TEST(CsvWriterTest, ManySourcesShareOneHeaderAndALeadingColumn) {
    for (const CsvStyle style : {CsvStyle::Rfc4180, CsvStyle::Excel}) {
        std::ostringstream out;
        CsvWriter csv(out, style);
        // The lead column is named before the first header, so that its name opens that line. Lead
        // then sets the value put before the rows that follow.
        csv.LeadColumn("serial");
        for (const char* serial : {"1001", "1002"}) {
            csv.Lead(serial);
            // Called for both sources, but the second call writes nothing.
            csv.Header({"field", "value"});
            // Number turns 12.50 into 12,50 for Excel, where the comma needs no quotes.
            csv.Row({"Сумма", csv.Number("12.50")});
        }
        const std::string expected = style == CsvStyle::Excel
                                         ? "\xEF\xBB\xBFserial;field;value\n1001;Сумма;12,50\n1002;Сумма;12,50\n"
                                         : "serial,field,value\n1001,Сумма,12.50\n1002,Сумма,12.50\n";
        EXPECT_EQ(out.str(), expected);
    }
}

}  // namespace
}  // namespace lumenor::test
