// The round itself: the list checked before anything is sent, the port held for the whole list,
// and a row of the table for every meter as it ends.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <optional>
#include <utility>

#include "app/Session.h"
#include "batch/MeterFailureText.h"
#include "batch/RoundPace.h"
#include "batch/SerialList.h"
#include "dialogs/BatchDlg.h"
#include "window/QtUserInterface.h"

namespace lumenor {
namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// While the meters are read, the boxes a failing meter would raise are gathered for its row:
// the round goes on unattended, and the row says why the meter was not read.
class BoxesAside {
public:
    BoxesAside(QtUserInterface& ui, QStringList& into) : ui_(ui), saved_(ui.Present) {
        ui.Present = [&into](const MessageBoxRequest& r) {
            into << r.Text;
            return false;
        };
    }
    ~BoxesAside() { ui_.Present = saved_; }
    BoxesAside(const BoxesAside&) = delete;
    BoxesAside& operator=(const BoxesAside&) = delete;

private:
    QtUserInterface& ui_;
    std::function<bool(const MessageBoxRequest&)> saved_;
};

}  // namespace

std::vector<std::uint32_t> TBatchDlg::TypedList() {
    const std::string text = SerialsEdit->toPlainText().toStdString();
    std::string error;
    std::vector<std::uint32_t> serials;
    if (text.find(',') == std::string::npos) {
        serials = ParseSerialLines(text, error);
    } else {
        std::string list = text;
        for (char& ch : list)
            if (ch == '\n') ch = ',';
        serials = ParseSerialList(list, error);
    }
    if (!error.empty()) ui_.ShowError(error);
    return error.empty() ? serials : std::vector<std::uint32_t>{};
}

void TBatchDlg::StartTable(std::size_t meters) {
    rows_.clear();
    QStringList captions{QStringLiteral("Счетчик"), QStringLiteral("Статус")};
    for (const RoundColumn& c : columns_) captions << Text(c.Caption);
    captions << QStringLiteral("Время опроса, с");
    ResultTable->clear();
    ResultTable->setRowCount(0);
    ResultTable->setColumnCount(static_cast<int>(captions.size()));
    ResultTable->setHorizontalHeaderLabels(captions);
    ResultTable->resizeColumnsToContents();
    ProgressBar->setRange(0, static_cast<int>(std::max<std::size_t>(meters, 1)));
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(meters > 0);  // no "0 из 1" before the first round
    ProgressLabel->clear();
}

void TBatchDlg::PutRow(const RoundRow& row, const QString& boxes, const QString& took) {
    const auto same = std::find_if(rows_.begin(), rows_.end(), [&](const RoundRow& r) { return r.Serial == row.Serial; });
    int r = static_cast<int>(same - rows_.begin());
    if (same == rows_.end()) {
        rows_.push_back(row);
        ResultTable->insertRow(r);
    } else {
        *same = row;
    }
    auto put = [&](int column, const QString& text) { ResultTable->setItem(r, column, new QTableWidgetItem(text)); };
    put(0, QString::number(row.Serial));
    put(1, Text(row.Status));
    ResultTable->item(r, 1)->setToolTip(boxes);
    constexpr int Fixed = 2;  // the meter and its status come first, its time last
    const int last = static_cast<int>(columns_.size()) + Fixed;
    put(last, took);
    ResultTable->item(r, last)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const auto it = row.Values.find(columns_[c].Name);
        put(static_cast<int>(c) + Fixed, it == row.Values.end() ? QString() : Text(it->second));
        if (columns_[c].Number)
            ResultTable->item(r, static_cast<int>(c) + Fixed)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    ResultTable->resizeColumnsToContents();
    ResultTable->scrollToItem(ResultTable->item(r, 0));
}

std::vector<std::uint32_t> TBatchDlg::NotRead() const {
    std::vector<std::uint32_t> serials;
    for (const RoundRow& row : rows_)
        if (row.Status != MeterFailureText(MeterFailure::None)) serials.push_back(row.Serial);
    return serials;
}

void TBatchDlg::StartClick() {
    if (running_) return;
    const std::vector<std::uint32_t> serials = TypedList();
    if (serials.empty()) return;
    columns_ = RoundColumns(Choices());
    StartTable(serials.size());
    RunRound(serials, true);
}

void TBatchDlg::RepeatClick() {
    if (running_) return;
    const std::vector<std::uint32_t> serials = NotRead();
    if (serials.empty()) return;
    ProgressBar->setRange(0, static_cast<int>(serials.size()));
    ProgressBar->setValue(0);
    RunRound(serials, false);
}

void TBatchDlg::RunRound(const std::vector<std::uint32_t>& serials, bool fresh) {
    const RoundChoices choices = Choices();
    SetRunning(true);
    stopAsked_ = false;
    skipAsked_ = false;

    RoundValues values;
    QStringList boxes;
    std::optional<BoxesAside> aside;  // from the first meter: a port that does not open is said as always
    std::chrono::milliseconds elapsed{0};
    BatchEvents events;
    events.Starting = [&](std::size_t i, std::size_t n, std::uint32_t serial) {
        if (!aside) aside.emplace(ui_, boxes);
        setEnabled(true);  // the round's port disabled the window and this dialog with it
        boxes.clear();
        meterRunning_ = true;
        QString text = QStringLiteral("Счетчик %1 из %2: %3").arg(i + 1).arg(n).arg(serial);
        if (const std::string left = TimeLeftText(elapsed, i, n); !left.empty()) text += ", " + Text(left);
        ProgressLabel->setText(text);
    };
    events.Finished = [&](const MeterResult& r) {
        meterRunning_ = false;
        elapsed += r.Took;
        PutRow({r.Serial, MeterStatusText(r), values}, boxes.join('\n'), Text(MeterTimeText(r.Took)));
        ProgressBar->setValue(static_cast<int>(r.Index) + 1);
        if (stopAsked_) ui_.SetCancelled(true);  // a click the next step's start would forget
    };
    events.SkipAsked = [&] { return std::exchange(skipAsked_, false) && !stopAsked_; };
    const BatchOutcome outcome = RunBatch(session_, serials, RoundOperation(choices, values), events);
    aside.reset();
    // The meters the round ended before: their rows say so (a repeat leaves the earlier words).
    for (std::size_t i = rows_.size(); fresh && outcome.PortOpened && i < serials.size(); ++i)
        PutRow({serials[i], NotTriedStatus, {}}, {}, {});
    if (outcome.PortOpened)
        ProgressLabel->setText(QStringLiteral("Считано %1 из %2").arg(outcome.ReadCount()).arg(outcome.Total));
    SetRunning(false);
}

void TBatchDlg::StopClick() {
    stopAsked_ = true;
    ui_.SetCancelled(true);
}

void TBatchDlg::SkipClick() {
    // Between two meters there is nothing to give up, and a cancel there would end the round.
    if (!meterRunning_) return;
    skipAsked_ = true;
    ui_.SetCancelled(true);
}

}  // namespace lumenor
