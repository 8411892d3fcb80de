/*
 * Holds numbered monitor rows in a deque and serves them to a view as a flat table. Append adds at
 * the end and trims the front, so a row's position shifts while its number stays the same.
 * MarkUnanswered relies on that number to find a row again. Each change to the deque is wrapped in
 * the matching model notifications, which attached views need to stay in step.
 */
#include "service/MonitorModel.h"

#include <QColor>
#include <algorithm>

namespace lumenor {
namespace {

// The order must follow the Column enum, since headerData indexes this array by section.
constexpr const char* Captions[] = {"Время", "Ответ, мс", "Направление", "Адрес",
                                    "Команда", "Данные",    "Состояние",   "Байты"};

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

const QColor TMonitorModel::FailureBackground(0xFF, 0xE4, 0xE4);
const QColor TMonitorModel::FailureText(0x8B, 0x00, 0x00);

// The numbers must continue upwards from those already held, because MarkUnanswered searches them
// by bisection.
void TMonitorModel::Append(std::uint64_t first, std::vector<MonitorRow>&& rows) {
    if (rows.empty()) return;
    std::size_t from = 0;
    // A batch larger than Keep loses its oldest rows here, before they ever enter the model.
    if (rows.size() > static_cast<std::size_t>(Keep)) from = rows.size() - Keep;
    const std::size_t coming = rows.size() - from;
    const std::size_t total = rows_.size() + coming;
    // Trimming waits until the total passes 101000. With 100900 rows held and 200 coming, the
    // total is 101100, so 1100 go and the model ends at exactly 100000.
    if (total > static_cast<std::size_t>(Keep + DropBlock)) DropOldest(std::min(total - Keep, rows_.size()));
    // Taken after the trimming, which moves the end of the deque. The removal must also be
    // finished before the insertion is announced, as the two notifications may not be nested.
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at + static_cast<int>(coming) - 1);
    // Numbering by i, which starts at from, leaves a gap for skipped rows and keeps the numbers of
    // the others true.
    for (std::size_t i = from; i < rows.size(); ++i) rows_.push_back({first + i, std::move(rows[i])});
    endInsertRows();
}

void TMonitorModel::DropOldest(std::size_t count) {
    // With a count of zero the range announced below would end at -1, which is not valid.
    if (count == 0) return;
    beginRemoveRows({}, 0, static_cast<int>(count) - 1);
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(count));
    endRemoveRows();
}

void TMonitorModel::MarkUnanswered(std::span<const std::uint64_t> numbers) {
    for (const std::uint64_t number : numbers) {
        // lower_bound gives the first number not below the one sought, so a gap or a dropped row
        // yields a different number or the end; hence the check that follows.
        const auto it = std::lower_bound(rows_.begin(), rows_.end(), number,
                                         [](const Entry& e, std::uint64_t n) { return e.Number < n; });
        if (it == rows_.end() || it->Number != number) continue;
        it->Row.Unanswered = true;
        const int row = static_cast<int>(it - rows_.begin());
        // The whole row is announced because the mark may affect its status text as well as its
        // colours.
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
}

void TMonitorModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int TMonitorModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TMonitorModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString TMonitorModel::CellText(const MonitorRow& row, int column) {
    const FrameDescription& f = row.Frame;
    switch (column) {
    case TimeColumn: return Text(TimeText(row.Time));
    case AnswerColumn: return row.AnswerMs ? QString::number(*row.AnswerMs) : QString();
    case DirectionColumn: return Text(DirectionText(f.Direction));
    case AddressColumn: return Text(AddressText(f));
    case TitleColumn: return Text(f.Title);
    case FieldsColumn: return Text(FieldsText(row));
    case StatusColumn: return Text(StatusText(row));
    case BytesColumn: return Text(HexText(f));
    default: return {};
    }
}

QVariant TMonitorModel::data(const QModelIndex& index, int role) const {
    // Row() does no bounds check of its own, so a stale index has to be stopped here.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MonitorRow& row = Row(index.row());
    switch (role) {
    case Qt::DisplayRole: return CellText(row, index.column());
    case Qt::ToolTipRole:
        // The long cells are cut at the column's edge; the tip shows them whole.
        if (index.column() == FieldsColumn || index.column() == BytesColumn) return CellText(row, index.column());
        return {};
    // An invalid QVariant means no colour of its own, and TMonitorDelegate then leaves the
    // background unfilled.
    case Qt::BackgroundRole: return IsFailure(row) ? QVariant(FailureBackground) : QVariant();
    case Qt::ForegroundRole: return IsFailure(row) ? QVariant(FailureText) : QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == AnswerColumn || index.column() == AddressColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant TMonitorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
    return QString::fromUtf8(Captions[section]);
}

}  // namespace lumenor
