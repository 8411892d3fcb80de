/*
 * Keeps a table as parallel typed lists, one per column, where a row is the same index in each
 * column in use. Every row operation therefore runs over all columns in use, and the length of
 * column 0 serves as the row count. New rows come from the buffer, whose cells are converted to
 * the column types when a line is added or inserted.
 */
#include "MTypeList.h"

namespace lumenor {

void TMultiTypeList::Init() {
    FColumns.assign(MaxColumns, TStrList{});
    FTypes.assign(MaxColumns, dtInteger);
    for (int c = 0; c < MaxColumns; ++c) FColumns[c].SetDataType(dtInteger);
    FCols = 0;
    FBuffer.assign(MaxColumns, TVariant{});
}

void TMultiTypeList::Done() {
    // With no column lists left, SetColumns and SetColumnType refuse to work until Init runs
    // again.
    FColumns.clear();
    FTypes.assign(MaxColumns, dtInteger);
    FBuffer.assign(MaxColumns, TVariant{});
    FCols = 0;
}

void TMultiTypeList::SetColumns(int cols) {
    if (cols < 0 || cols >= MaxColumns || FColumns.empty()) return;
    // Read before FCols changes, because RowCount depends on it. With 3 rows, going from 2 to 4
    // columns gives the two new ones 3 empty values each.
    const int rows = RowCount();
    FCols = cols;
    // Columns coming into use take empty cells, columns going out of use are emptied, so
    // every column in use holds one entry per row.
    for (int c = 0; c < MaxColumns; ++c) {
        TStrList& column = FColumns[c];
        if (c >= cols) column.Clear();
        else
            while (column.Count() < rows) column.Add(TVariant::Zero(FTypes[c]));
    }
}

int TMultiTypeList::ColumnType(int column) const {
    return column >= 0 && column < MaxColumns ? FTypes[column] : dtNone;
}

void TMultiTypeList::SetColumnType(int column, int type) {
    if (!InUse(column) || FColumns.empty()) return;
    FTypes[column] = type;
    // Covers all columns, not just the changed one: setting a type empties a list, and the lengths
    // must stay equal.
    for (int c = 0; c < MaxColumns; ++c) FColumns[c].SetDataType(FTypes[c]);
}

void TMultiTypeList::SetBufferCell(int column, const TVariant& value) {
    if (InUse(column)) FBuffer[column] = value;
}

void TMultiTypeList::ClearBuffer() { FBuffer.assign(MaxColumns, TVariant{}); }

// Does not check the column; the callers pass only columns in use.
TVariant TMultiTypeList::BufferValue(int column) const {
    TVariant converted;
    if (FBuffer[column].ConvertTo(FTypes[column], converted)) return converted;
    return TVariant::Zero(FTypes[column]);
}

void TMultiTypeList::AddLine() {
    // The buffer keeps its cells, so the next line repeats those that are not set again or
    // cleared.
    for (int c = 0; c < FCols; ++c) FColumns[c].Add(BufferValue(c));
}

void TMultiTypeList::InsertLine(int index) {
    // An index equal to RowCount is refused; AddLine does the appending.
    if (!ValidRow(index)) return;
    for (int c = 0; c < FCols; ++c) FColumns[c].Insert(index, BufferValue(c));
}

void TMultiTypeList::DeleteLine(int index) {
    if (!ValidRow(index)) return;
    for (int c = 0; c < FCols; ++c) FColumns[c].Delete(index);
}

void TMultiTypeList::Clear() {
    for (TStrList& column : FColumns) column.Clear();
}

int TMultiTypeList::RowCount() const { return FCols > 0 ? FColumns[0].Count() : 0; }

TVariant TMultiTypeList::GetCellValue(int column, int row) const {
    TVariant value;
    if (InUse(column) && ValidRow(row) && FColumns[column].Read(row, value)) return value;
    return {};
}

void TMultiTypeList::SetCellValue(int column, int row, const TVariant& value) {
    if (InUse(column) && ValidRow(row)) FColumns[column].Write(row, value);
}

void TMultiTypeList::Exchange(int row1, int row2) {
    if (row1 == row2 || !ValidRow(row1) || !ValidRow(row2)) return;
    for (int c = 0; c < FCols; ++c) FColumns[c].Exchange(row1, row2);
}

}  // namespace lumenor
