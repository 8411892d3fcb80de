/*
 * Checks TVariant's conversions with a table of inputs, target type codes and expected results,
 * walked by one loop; a second test pins the default value and two zeros. ConvertTo reports
 * success by its return value and hands the result over in an output argument. Rows do not depend
 * on one another, so a new case needs just a new row.
 */
#include <gtest/gtest.h>

#include "VariantPrinter.h"

namespace lumenor {
namespace {

struct Conversion {
    const char* what;
    TVariant input;
    int type;
    bool converts;
    // Rows that must fail leave this as {}, a Byte(0) that is not compared.
    TVariant expected;
};

// Conversions into a column's type: parsing, rounding, narrowing to the code's width, failures.
const Conversion Conversions[] = {
    {"text to integer", TVariant::String("12"), dtInteger, true, TVariant::Integer(12)},
    {"padded text", TVariant::String(" -7 "), dtInteger, true, TVariant::Integer(-7)},
    {"non-numeric text", TVariant::String("abc"), dtInteger, false, {}},
    {"empty text", TVariant::String(""), dtDouble, false, {}},
    {"fraction rounds to even", TVariant::Double(2.5), dtInteger, true, TVariant::Integer(2)},
    {"text fraction rounds", TVariant::String("1.5"), dtSmallInt, true, TVariant::SmallInt(2)},
    {"byte keeps the low 8 bits", TVariant::Integer(300), dtByte, true, TVariant::Byte(44)},
    {"word of -1", TVariant::Integer(-1), dtWord, true, TVariant::Word(65535)},
    {"beyond 32 bits refused", TVariant::Comp(5000000000LL), dtInteger, false, {}},
    {"dword keeps the low 32 bits", TVariant::Comp(0x100000005LL), dtDWord, true, TVariant::DWord(5)},
    {"comp rounds", TVariant::Double(-3.7), dtComp, true, TVariant::Comp(-4)},
    {"comp overflow", TVariant::Double(1e30), dtComp, false, {}},
    {"currency rounds to 1/10000", TVariant::Double(1.23456789), dtCurrency, true, TVariant::Currency({12346})},
    {"currency from text", TVariant::String("3.25"), dtCurrency, true, TVariant::Currency({32500})},
    {"currency as text", TVariant::Currency({-12500}), dtString, true, TVariant::String("-1.25")},
    {"integer as text", TVariant::Integer(7), dtString, true, TVariant::String("7")},
    {"time as text", TVariant::DateTime(0.5), dtString, true, TVariant::String("12:00:00")},
    {"boolean to integer", TVariant::Boolean(true), dtInteger, true, TVariant::Integer(1)},
    {"boolean from text", TVariant::String("TRUE"), dtBoolean, true, TVariant::Boolean(true)},
    {"boolean from number text", TVariant::String("0"), dtBoolean, true, TVariant::Boolean(false)},
    {"boolean from other text", TVariant::String("yes"), dtBoolean, false, {}},
    {"single narrows", TVariant::Double(0.1), dtSingle, true, TVariant::Single(0.1f)},
    {"real is a single", TVariant::Double(0.1), dtReal, true, TVariant::Real(0.1f)},
    {"double from extended", TVariant::Extended(1.0L / 3), dtDouble, true, TVariant::Double(1.0 / 3)},
    {"extended keeps its bits", TVariant::Extended(1.0L / 3), dtExtended, true, TVariant::Extended(1.0L / 3)},
    {"integer to date-time", TVariant::Integer(41640), dtDateTime, true, TVariant::DateTime(41640)},
    {"no type", TVariant::Integer(1), dtNone, false, {}},
    {"unknown type", TVariant::Integer(1), 16, false, {}},
};

TEST(Variant, ConvertsIntoEachColumnType) {
    for (const Conversion& c : Conversions) {
        TVariant out;
        EXPECT_EQ(c.input.ConvertTo(c.type, out), c.converts) << c.what;
        // After a refusal the content of out is left open; the table fixes just the return value.
        if (c.converts) {
            EXPECT_EQ(out, c.expected) << c.what;
        }
    }
}

TEST(Variant, DefaultIsTheEightBitZero) {
    // A default TVariant is not typeless: it carries the Byte code, and Zero(dtNone) falls back to
    // the same value. Zero(dtString) is the empty text.
    EXPECT_EQ(TVariant(), TVariant::Byte(0));
    EXPECT_EQ(TVariant::Zero(dtString), TVariant::String(""));
    EXPECT_EQ(TVariant::Zero(dtNone), TVariant::Byte(0));
}

}  // namespace
}  // namespace lumenor
