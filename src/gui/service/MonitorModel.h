#pragma once
// The monitor's rows for the list: the newest ones the line gave, each with its number from the
// feed, in the columns the window shows; the texts come from the rows themselves.
#include <QAbstractTableModel>
#include <QColor>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "monitor/MonitorRow.h"

namespace lumenor {

class TMonitorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TimeColumn, AnswerColumn, DirectionColumn, AddressColumn, TitleColumn, FieldsColumn, StatusColumn,
                  BytesColumn, ColumnCount };
    // The newest Keep rows stay; older ones go in blocks of up to DropBlock rows, so the list is not
    // reshuffled for every row that comes.
    static constexpr int Keep = 100000;
    static constexpr int DropBlock = 1000;
    // How a failed exchange's rows stand out.
    static const QColor FailureBackground;
    static const QColor FailureText;

    using QAbstractTableModel::QAbstractTableModel;

    // Rows numbered first, first + 1, ... after those held; a gap in the numbers means the rows
    // between were dropped before they got here.
    void Append(std::uint64_t first, std::vector<MonitorRow>&& rows);
    // The rows of these numbers turned out unanswered; numbers no longer held are passed over.
    void MarkUnanswered(std::span<const std::uint64_t> numbers);
    void Clear();

    const MonitorRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)].Row; }
    std::uint64_t Number(int row) const { return rows_[static_cast<std::size_t>(row)].Number; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString CellText(const MonitorRow& row, int column);

private:
    struct Entry {
        std::uint64_t Number;
        MonitorRow Row;
    };
    void DropOldest(std::size_t count);

    std::deque<Entry> rows_;
};

}  // namespace lumenor
