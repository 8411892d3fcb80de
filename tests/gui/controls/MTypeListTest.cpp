/*
 * Tests a table that stores each column in its own type and converts values as they are written.
 * Rows are made in two steps: cells go into a buffer, then AddLine or InsertLine copies the buffer
 * into the table. Cells are addressed as column, then row, both from 0. The fixture sets the
 * column types before any row is added, since changing a type deletes the rows.
 */
#include <gtest/gtest.h>

#include "VariantPrinter.h"
#include "controls/MTypeList.h"

namespace lumenor {
namespace {

// A table with an integer, a text and a date-time column.
class TypedTable : public ::testing::Test {
protected:
    void SetUp() override {
        table.SetColumns(3);
        table.SetColumnType(0, dtInteger);
        table.SetColumnType(1, dtString);
        table.SetColumnType(2, dtDateTime);
    }

    // Fills every buffer cell, so nothing from an earlier row carries over.
    void AddRow(int number, const char* text, TDateTime when) {
        table.SetBufferCell(0, TVariant::Integer(number));
        table.SetBufferCell(1, TVariant::String(text));
        table.SetBufferCell(2, TVariant::DateTime(when));
        table.AddLine();
    }

    // Joins the text column from top to bottom, so the row order reads as one word, such as "abc".
    std::string Texts() const {
        std::string all;
        for (int r = 0; r < table.RowCount(); ++r) all += table.GetCellValue(1, r).Text();
        return all;
    }

    TMultiTypeList table;
};

// A count that is too large or negative is ignored as a whole and not cut to the limit, so 299
// stays.
TEST(MultiTypeList, AcceptsUpTo299Columns) {
    TMultiTypeList table;
    table.SetColumns(299);
    EXPECT_EQ(table.ColCount(), 299);
    table.SetColumns(300);
    EXPECT_EQ(table.ColCount(), 299);
    table.SetColumns(-1);
    EXPECT_EQ(table.ColCount(), 299);
}

TEST_F(TypedTable, ConvertsBufferCellsToTheColumnTypes) {
    table.SetBufferCell(0, TVariant::String("12"));
    table.SetBufferCell(1, TVariant::Integer(34));
    table.SetBufferCell(2, TVariant::Integer(41640));
    table.AddLine();
    EXPECT_EQ(table.GetCellValue(0, 0), TVariant::Integer(12));
    EXPECT_EQ(table.GetCellValue(1, 0), TVariant::String("34"));
    EXPECT_EQ(table.GetCellValue(2, 0), TVariant::DateTime(41640));
}

// The type codes double as column indexes: column n has type n. The expected value comes from the
// variant's own conversion of the same text, so the table must agree with it for every code.
TEST(MultiTypeList, ReturnsEachCodeAsAVariantOfItsOwnType) {
    TMultiTypeList table;
    table.SetColumns(16);
    for (int type = dtByte; type <= dtBoolean; ++type) table.SetColumnType(type, type);
    for (int type = dtByte; type <= dtBoolean; ++type) table.SetBufferCell(type, TVariant::String("1"));
    table.AddLine();
    for (int type = dtByte; type <= dtBoolean; ++type) {
        const TVariant cell = table.GetCellValue(type, 0);
        EXPECT_EQ(cell.Type(), type);
        TVariant expected;
        ASSERT_TRUE(TVariant::String("1").ConvertTo(type, expected));
        EXPECT_EQ(cell, expected) << "code " << type;
    }
}

// The answer is a byte zero and not an integer zero, so it differs from a real 0 in this integer
// column.
TEST_F(TypedTable, OutOfRangeCellsReadAsTheEightBitZero) {
    AddRow(1, "a", 1);
    AddRow(2, "b", 2);
    AddRow(3, "c", 3);
    EXPECT_EQ(table.GetCellValue(0, 5), TVariant::Byte(0));
    EXPECT_EQ(table.GetCellValue(0, -1), TVariant::Byte(0));
    EXPECT_EQ(table.GetCellValue(3, 0), TVariant::Byte(0));
}

TEST_F(TypedTable, ChangingAColumnTypeDeletesAllRows) {
    AddRow(1, "a", 1);
    table.SetColumnType(1, dtInteger);
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.ColumnType(1), dtInteger);
}

// The text cannot become a number, so the cell gets 0, not the 1 of the row before. The row is
// still added in full, which keeps the columns equally long.
TEST_F(TypedTable, AFailedConversionKeepsColumnsTheSameLength) {
    AddRow(1, "a", 1);
    table.SetBufferCell(0, TVariant::String("not a number"));
    table.SetBufferCell(1, TVariant::String("b"));
    table.AddLine();
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.GetCellValue(0, 1), TVariant::Integer(0));
    EXPECT_EQ(table.GetCellValue(1, 1), TVariant::String("b"));
    // Cell 2 was not set for this row: the buffer keeps its values after AddLine, so the date-time
    // of the first row appears again.
    EXPECT_EQ(table.GetCellValue(2, 1), TVariant::DateTime(1));
}

// Calls that name a missing row do nothing: the insert at 3, the exchange with 7 and the last
// delete, which comes when two rows are left. All cells of a row move together, so after the
// exchange row 0 has both "c" and 3.
TEST_F(TypedTable, InsertsDeletesAndExchangesWholeRows) {
    AddRow(1, "a", 1);
    AddRow(3, "c", 3);
    table.SetBufferCell(1, TVariant::String("b"));
    table.InsertLine(1);
    table.InsertLine(3);  // only before an existing row
    EXPECT_EQ(Texts(), "abc");
    table.Exchange(0, 2);
    EXPECT_EQ(Texts(), "cba");
    EXPECT_EQ(table.GetCellValue(0, 0), TVariant::Integer(3));
    table.Exchange(0, 7);
    table.DeleteLine(1);
    table.DeleteLine(2);
    EXPECT_EQ(Texts(), "ca");
    EXPECT_EQ(table.GetCellValue(2, 1), TVariant::DateTime(1));
}

TEST_F(TypedTable, SetCellValueConvertsOrLeavesTheCell) {
    AddRow(1, "a", 1);
    table.SetCellValue(0, 0, TVariant::String("42"));
    EXPECT_EQ(table.GetCellValue(0, 0), TVariant::Integer(42));
    // A failed conversion leaves the 42 here, unlike a buffer cell, which turns into 0.
    table.SetCellValue(0, 0, TVariant::String("x"));
    EXPECT_EQ(table.GetCellValue(0, 0), TVariant::Integer(42));
    // Writing to a row that does not exist creates none.
    table.SetCellValue(0, 3, TVariant::Integer(1));
    EXPECT_EQ(table.RowCount(), 1);
}

// Adding a column keeps the rows, unlike changing a type. The new column is an integer one by
// default and reads 0 in the row already present.
TEST_F(TypedTable, ClearKeepsColumnsAndTypesAndNewColumnsJoinWithEmptyCells) {
    AddRow(1, "a", 1);
    table.SetColumns(4);
    EXPECT_EQ(table.GetCellValue(3, 0), TVariant::Integer(0));
    table.Clear();
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.ColCount(), 4);
    EXPECT_EQ(table.ColumnType(1), dtString);
}

// After Done, AddLine adds nothing until Init is called. The table then starts without its old
// types: column 1 held text before and is now an integer column.
TEST_F(TypedTable, DoneFreesTheColumnsAndInitStartsAfresh) {
    AddRow(1, "a", 1);
    table.Done();
    EXPECT_EQ(table.RowCount(), 0);
    table.SetColumns(2);
    table.AddLine();
    EXPECT_EQ(table.RowCount(), 0);
    table.Init();
    table.SetColumns(2);
    table.AddLine();
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.ColumnType(1), dtInteger);
}

}  // namespace
}  // namespace lumenor
