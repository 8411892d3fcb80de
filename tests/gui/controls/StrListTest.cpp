/*
 * Checks TStrList, a list with one data-type code for its entries, through a table of lambdas that
 * put its typed methods behind one signature. Three tests walk the table: they append and read
 * back, read under other types and bad indexes, and overwrite under right and wrong types. The
 * others drive the list directly for clearing, unchecked appends, insertion and the storage of
 * texts and wide values. SetDataType has to come before the first append, because it empties the
 * list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "VariantPrinter.h"
#include "controls/StrList.h"

namespace lumenor {
namespace {

// Wraps one type's methods so that loops can pair types without naming them. Reads come back as
// TVariant, which brings different C++ types to one comparison.
struct Code {
    int type;
    std::function<void(TStrList&)> add;
    std::function<TVariant(const TStrList&, int)> read;
    std::function<void(TStrList&, int)> overwrite;  // writes Expected of the next row's size
    // Must be what add stores, must differ from what overwrite writes (1, false or "1"), and must
    // not be the type's zero, since a zero is how a refused read shows itself.
    TVariant expected;
};

// One row per data-type code: its typed append, typed read and typed overwrite, with a value
// that uses the type's full width.
const std::vector<Code>& Codes() {
    static const std::vector<Code> codes = {
        {dtByte, [](TStrList& l) { l.AddByte(200); }, [](const TStrList& l, int i) { return TVariant::Byte(l.GetByte(i)); },
         [](TStrList& l, int i) { l.SetByte(i, 1); }, TVariant::Byte(200)},
        {dtShortInt, [](TStrList& l) { l.AddShortInt(-100); },
         [](const TStrList& l, int i) { return TVariant::ShortInt(l.GetShortInt(i)); },
         [](TStrList& l, int i) { l.SetShortInt(i, 1); }, TVariant::ShortInt(-100)},
        {dtWord, [](TStrList& l) { l.AddWord(0xFEDC); }, [](const TStrList& l, int i) { return TVariant::Word(l.GetWord(i)); },
         [](TStrList& l, int i) { l.SetWord(i, 1); }, TVariant::Word(0xFEDC)},
        {dtSmallInt, [](TStrList& l) { l.AddSmallInt(-30000); },
         [](const TStrList& l, int i) { return TVariant::SmallInt(l.GetSmallInt(i)); },
         [](TStrList& l, int i) { l.SetSmallInt(i, 1); }, TVariant::SmallInt(-30000)},
        {dtDWord, [](TStrList& l) { l.AddDWORD(4000000000U); },
         [](const TStrList& l, int i) { return TVariant::DWord(l.GetDWORD(i)); },
         [](TStrList& l, int i) { l.SetDWORD(i, 1); }, TVariant::DWord(4000000000U)},
        {dtInteger, [](TStrList& l) { l.AddInteger(-2000000000); },
         [](const TStrList& l, int i) { return TVariant::Integer(l.GetInteger(i)); },
         [](TStrList& l, int i) { l.SetInteger(i, 1); }, TVariant::Integer(-2000000000)},
        {dtSingle, [](TStrList& l) { l.AddSingle(1.5f); }, [](const TStrList& l, int i) { return TVariant::Single(l.GetSingle(i)); },
         [](TStrList& l, int i) { l.SetSingle(i, 1); }, TVariant::Single(1.5f)},
        {dtReal, [](TStrList& l) { l.AddReal(2.25f); }, [](const TStrList& l, int i) { return TVariant::Real(l.GetReal(i)); },
         [](TStrList& l, int i) { l.SetReal(i, 1); }, TVariant::Real(2.25f)},
        {dtDouble, [](TStrList& l) { l.AddDouble(0.1); }, [](const TStrList& l, int i) { return TVariant::Double(l.GetDouble(i)); },
         [](TStrList& l, int i) { l.SetDouble(i, 1); }, TVariant::Double(0.1)},
        {dtExtended, [](TStrList& l) { l.AddExtended(1.0L / 3); },
         [](const TStrList& l, int i) { return TVariant::Extended(l.GetExtended(i)); },
         [](TStrList& l, int i) { l.SetExtended(i, 1); }, TVariant::Extended(1.0L / 3)},
        {dtComp, [](TStrList& l) { l.AddComp(-9000000000000000000LL); },
         [](const TStrList& l, int i) { return TVariant::Comp(l.GetComp(i)); },
         [](TStrList& l, int i) { l.SetComp(i, 1); }, TVariant::Comp(-9000000000000000000LL)},
        {dtCurrency, [](TStrList& l) { l.AddCurrency({123456789}); },
         [](const TStrList& l, int i) { return TVariant::Currency(l.GetCurrency(i)); },
         [](TStrList& l, int i) { l.SetCurrency(i, {1}); }, TVariant::Currency({123456789})},
        {dtDateTime, [](TStrList& l) { l.AddDateTime(41640.5); },
         [](const TStrList& l, int i) { return TVariant::DateTime(l.GetDateTime(i)); },
         [](TStrList& l, int i) { l.SetDateTime(i, 1); }, TVariant::DateTime(41640.5)},
        {dtString, [](TStrList& l) { l.AddString("Сумма"); }, [](const TStrList& l, int i) { return TVariant::String(l.GetString(i)); },
         [](TStrList& l, int i) { l.SetString(i, "1"); }, TVariant::String("Сумма")},
        {dtBoolean, [](TStrList& l) { l.AddBoolean(true); }, [](const TStrList& l, int i) { return TVariant::Boolean(l.GetBoolean(i)); },
         [](TStrList& l, int i) { l.SetBoolean(i, false); }, TVariant::Boolean(true)},
    };
    return codes;
}

// Single and Real are one type under two names.
bool SameType(int a, int b) { return a == b || (a + b == dtSingle + dtReal && (a == dtSingle || a == dtReal)); }

TEST(StrList, EveryCodeReadsBackWhatWasAdded) {
    for (const Code& c : Codes()) {
        TStrList list;
        list.SetDataType(c.type);
        c.add(list);
        EXPECT_EQ(c.read(list, 0), c.expected) << "code " << c.type;
    }
}

// A refused read returns the zero of the type asked for, not of the type stored: an Integer list
// read with GetString gives an empty text.
TEST(StrList, ReadingAnotherTypeOrABadIndexGivesZero) {
    for (const Code& stored : Codes()) {
        TStrList list;
        list.SetDataType(stored.type);
        stored.add(list);
        for (const Code& asked : Codes()) {
            // Single and Real can read each other's entries, so this pair would give the stored
            // value, not zero.
            if (SameType(asked.type, stored.type)) continue;
            EXPECT_EQ(asked.read(list, 0), TVariant::Zero(asked.type)) << stored.type << " read as " << asked.type;
        }
        EXPECT_EQ(stored.read(list, -1), TVariant::Zero(stored.type)) << stored.type;
        EXPECT_EQ(stored.read(list, 1), TVariant::Zero(stored.type)) << stored.type;
    }
}

TEST(StrList, OverwritingNeedsTheListsTypeAndAValidIndex) {
    for (const Code& c : Codes()) {
        TStrList list;
        list.SetDataType(c.type);
        c.add(list);
        // The refused writes come first: the check after them can tell that nothing changed
        // because no valid overwrite has happened yet.
        c.overwrite(list, -1);
        c.overwrite(list, 1);
        for (const Code& other : Codes()) {
            // Equal width does not help: SetDWORD on an Integer list must leave the entry alone,
            // although both are 32 bits wide.
            if (!SameType(other.type, c.type)) other.overwrite(list, 0);
        }
        EXPECT_EQ(c.read(list, 0), c.expected) << "code " << c.type;
        c.overwrite(list, 0);
        EXPECT_NE(c.read(list, 0), c.expected) << "code " << c.type;
        EXPECT_EQ(list.Count(), 1);
    }
}

TEST(StrList, SettingTheTypeRemovesAllEntries) {
    TStrList list;
    list.SetDataType(dtInteger);
    list.AddInteger(1);
    list.AddInteger(2);
    // Setting the type that the list already has still drops its two entries.
    list.SetDataType(dtInteger);
    EXPECT_EQ(list.Count(), 0);
}

TEST(StrList, AppendingDoesNotCheckTheTypeButTypedReadingDoes) {
    TStrList list;
    list.SetDataType(dtInteger);
    // The value lands under the list's type: 0x0102 reads as the whole Integer 258, and GetWord
    // gets 0 because the list is still an Integer list.
    list.AddWord(0x0102);
    EXPECT_EQ(list.GetWord(0), 0);
    EXPECT_EQ(list.GetInteger(0), 0x0102);
}

TEST(StrList, InsertsBeforeAnEntryAndIgnoresBadIndexes) {
    TStrList list;
    list.SetDataType(dtString);
    list.AddString("b");
    list.InsString(0, "a");
    // The index equals the count of 2 here, which is valid and puts the entry at the end. With
    // three entries, 5 and -1 are outside 0 to 3 and change nothing.
    list.InsString(2, "c");
    list.InsString(5, "x");
    list.InsString(-1, "x");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetString(0) + list.GetString(1) + list.GetString(2), "abc");
}

// Texts and floating values beyond a double's precision are kept apart from the entries; they
// must follow their entries through deleting, inserting, exchanging and overwriting, and a slot
// given back must not leak into another entry.
TEST(StrList, TextsAndWideValuesFollowTheirEntries) {
    TStrList texts;
    texts.SetDataType(dtString);
    for (const char* t : {"a", "", "b", "c"}) texts.AddString(t);
    texts.Delete(0);             // "", b, c
    texts.InsString(0, "d");     // d, "", b, c
    texts.Exchange(1, 3);        // d, c, b, ""
    texts.SetString(2, "e");     // d, c, e, ""
    texts.AddString("f");
    std::vector<std::string> seen;
    for (int i = 0; i < texts.Count(); ++i) seen.push_back(texts.GetString(i));
    EXPECT_EQ(seen, (std::vector<std::string>{"d", "c", "e", "", "f"}));

    TStrList wide;
    wide.SetDataType(dtExtended);
    // A third has no exact binary form, so it loses bits as a double wherever long double is
    // wider; 0.25 is exact in both. The list thus mixes the two kinds of value.
    const long double third = 1.0L / 3, quarter = 0.25L;
    wide.AddExtended(third);
    wide.AddExtended(quarter);
    wide.Delete(0);
    // The sign tells the new value from the deleted one, should freed storage be read back
    // unchanged. The list is now quarter, -third, and the exchange turns it round.
    wide.AddExtended(-third);
    wide.Exchange(0, 1);
    EXPECT_EQ(wide.GetExtended(0), -third);
    EXPECT_EQ(wide.GetExtended(1), quarter);
}

}  // namespace
}  // namespace lumenor
