// The round itself: the list checked before anything is sent, the port held for the whole list,
// and a row of the table for every meter as it ends.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <optional>

#include "app/Session.h"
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

void TBatchDlg::AddRow(const RoundRow& row, const QString& boxes) {
    rows_.push_back(row);
    const int r = ResultTable->rowCount();
    ResultTable->insertRow(r);
    auto put = [&](int column, const std::string& text) {
        ResultTable->setItem(r, column, new QTableWidgetItem(Text(text)));
    };
    put(0, std::to_string(row.Serial));
    put(1, row.Status);
    ResultTable->item(r, 1)->setToolTip(boxes);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const auto it = row.Values.find(columns_[c].Name);
        put(static_cast<int>(c) + 2, it == row.Values.end() ? std::string() : it->second);
        if (columns_[c].Number)
            ResultTable->item(r, static_cast<int>(c) + 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    ResultTable->resizeColumnsToContents();
    ResultTable->scrollToItem(ResultTable->item(r, 0));
}

void TBatchDlg::StartClick() {
    if (running_) return;
    const MeterList meters = TypedList();
    if (meters.Serials.empty()) return;
    const RoundChoices choices = Choices();
    columns_ = RoundColumns(choices);
    StartTable(meters.Serials.size());
    SetRunning(true);
    stopAsked_ = false;

    QStringList boxes;
    std::optional<BoxesAside> aside;  // from the first meter: a port that does not open is said as always
    BatchEvents events;
    events.Starting = [&](std::size_t i, std::size_t n, std::uint32_t serial) {
        if (!aside) aside.emplace(ui_, boxes);
        setEnabled(true);  // the round's port disabled the window and this dialog with it
        boxes.clear();
        ProgressLabel->setText(QStringLiteral("Счетчик %1 из %2: %3").arg(i + 1).arg(n).arg(serial));
    };
    events.Finished = [&](const MeterResult& r) {
        ProgressBar->setValue(static_cast<int>(r.Index) + 1);
        if (stopAsked_) ui_.SetCancelled(true);  // a click the next step's start would forget
    };
    // A meter's row comes right after its Finished; the rows of the meters never tried, after the round.
    const BatchOutcome outcome = RunRound(session_, meters, choices, events, [&](const RoundRow& row) {
        AddRow(row, boxes.join('\n'));
        boxes.clear();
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

}  // namespace lumenor
