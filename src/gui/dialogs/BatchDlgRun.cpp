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
#include "batch/RoundTable.h"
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

MeterList TBatchDlg::TypedList() {
    const std::string text = SerialsEdit->toPlainText().toStdString();
    std::string error;
    MeterList list;
    if (text.find(',') == std::string::npos) {
        list = ParseMeterLines(text, error);
    } else {
        std::string serials = text;
        for (char& ch : serials)
            if (ch == '\n') ch = ',';
        list.Serials = ParseSerialList(serials, error);
    }
    if (!error.empty()) ui_.ShowError(error);
    return error.empty() ? list : MeterList{};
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
        if (!row.Read) serials.push_back(row.Serial);
    return serials;
}

void TBatchDlg::StartClick() {
    if (running_) return;
    const MeterList meters = TypedList();
    if (meters.Serials.empty()) return;
    meters_ = meters;
    columns_ = RoundColumns(Choices());
    StartTable(meters.Serials.size());
    RunList(meters, true);
}

void TBatchDlg::RepeatClick() {
    if (running_) return;
    MeterList again;
    for (const std::uint32_t serial : NotRead()) {
        again.Serials.push_back(serial);
        if (const auto it = meters_.Passwords.find(serial); it != meters_.Passwords.end())
            again.Passwords.insert(*it);
    }
    if (again.Serials.empty()) return;
    ProgressBar->setRange(0, static_cast<int>(again.Serials.size()));
    ProgressBar->setValue(0);
    RunList(again, false);
}

void TBatchDlg::RunList(const MeterList& meters, bool fresh) {
    const RoundChoices choices = Choices();
    SetRunning(true);
    stopAsked_ = false;
    skipAsked_ = false;

    QStringList boxes;
    std::optional<BoxesAside> aside;  // from the first meter: a port that does not open is said as always
    std::chrono::milliseconds elapsed{0};
    QString took;  // the time of the meter that ended last, for its row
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
        took = Text(MeterTimeText(r.Took));
        ProgressBar->setValue(static_cast<int>(r.Index) + 1);
        if (stopAsked_) ui_.SetCancelled(true);  // a click the next step's start would forget
    };
    events.SkipAsked = [&] { return std::exchange(skipAsked_, false) && !stopAsked_; };
    // A meter's row comes right after its Finished; the rows of the meters never tried, after the
    // round (a repeat leaves the earlier words of those).
    const BatchOutcome outcome = RunRound(session_, meters, choices, events, [&](const RoundRow& row) {
        if (fresh || row.Status != NotTriedStatus) PutRow(row, boxes.join('\n'), took);
        boxes.clear();
        took.clear();
    });
    aside.reset();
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
