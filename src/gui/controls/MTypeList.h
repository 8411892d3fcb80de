#pragma once
// A table of rows with typed columns. A row is built in a one-row buffer and then appended or
// inserted; each cell is converted to its column's type on the way in.
#include <vector>

#include "StrList.h"

namespace lumenor {

class TMultiTypeList {
public:
    static constexpr int MaxColumns = 300;

    TMultiTypeList() { Init(); }

    void Init();  // 300 empty columns of type 6, no columns in use, buffer cleared
    void Done();  // frees the columns; Init makes the table usable again

    int ColCount() const { return FCols; }
    void SetColumns(int cols);  // 0 <= cols < 300, otherwise refused
    int ColumnType(int column) const;
    // Re-types every column, which deletes all rows.
    void SetColumnType(int column, int type);

    void SetBufferCell(int column, const TVariant& value);
    void ClearBuffer();
    void AddLine();
    void InsertLine(int index);  // before row index, 0 <= index < RowCount
    void DeleteLine(int index);
    void Clear();  // all rows; types and columns stay
    int RowCount() const;

    // A variant of the column's type; the 8-bit 0 when column or row is out of range.
    TVariant GetCellValue(int column, int row) const;
    void SetCellValue(int column, int row, const TVariant& value);
    void Exchange(int row1, int row2);

private:
    bool InUse(int column) const { return column >= 0 && column < FCols; }
    bool ValidRow(int row) const { return row >= 0 && row < RowCount(); }
    // The buffer cell as the column stores it. A cell that does not convert becomes the
    // column's empty value, so that all columns keep the same length.
    TVariant BufferValue(int column) const;

    int FCols = 0;
    std::vector<TStrList> FColumns;
    std::vector<int> FTypes;
    std::vector<TVariant> FBuffer;
};

}  // namespace lumenor
