/*
 * Shows the traffic with the meter as a filtered table above a row of running counts. While the
 * window is shown, tap_ is the link's observer and collects rows; Flush moves them from the tap
 * into model_, and the proxy filter_ stands between the model and the view. Flush is driven by the
 * tap's arrival callback, by a single-shot timer, by leaving the pause and by closing. Row numbers
 * seen in the view are proxy rows, so copying and saving map them back to model rows first.
 */
#include "service/MonitorWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/DialogParts.h"
#include "link/MeterLink.h"
#include "service/MonitorDelegate.h"
#include "service/MonitorModel.h"

namespace lumenor {
namespace {

// Value is a pointer to member, so a single loop can read any of the counts with counts.*Value.
struct CounterEntry {
    const char* Name;
    const char* Caption;
    int MonitorCounters::*Value;
};

// The order matters: BuildCounters makes one label per entry, and ShowCounters pairs label i with
// entry i.
const CounterEntry CounterTable[] = {
    {"RequestsLabel", "Запросов", &MonitorCounters::Requests},
    {"AnswersLabel", "Ответов", &MonitorCounters::Answers},
    {"TimeOutsLabel", "Нет ответа", &MonitorCounters::TimeOuts},
    {"ChecksumLabel", "Ошибок контрольной суммы", &MonitorCounters::ChecksumErrors},
    {"RetriesLabel", "Повторов", &MonitorCounters::Retries},
    {"DeviceErrorsLabel", "Ошибок счетчика", &MonitorCounters::DeviceErrors},
};

// Column widths from the widest text a column usually holds.
const char* const WidthSamples[] = {"00:00:00.000",
                                    "Ответ, мс",
                                    "Направление",
                                    "4294967295",
                                    "Считать даты перехода на летнее/зимнее",
                                    "Напряжение: 230.00 В; Ток: 5.000 А; Мощн",
                                    "ошибка счетчика, повтор",
                                    ""};

}  // namespace

void TMonitorTable::keyPressEvent(QKeyEvent* event) {
    // With no OnCopy set, the shortcut goes on to QTableView like any other key.
    if (event->matches(QKeySequence::Copy) && OnCopy) {
        OnCopy();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

TMonitorWindow::TMonitorWindow(MeterLink& link, UserInterface& ui, QString folder)
    : QWidget(nullptr, Qt::Window), link_(link), ui_(ui), folder_(std::move(folder)), tap_(TMonitorModel::Keep) {
    setObjectName("MonitorForm");
    setWindowTitle(QStringLiteral("Монитор обмена"));
    resize(1280, 640);
    ChooseFile = [this](const FileDialogRequest& request) { return AskFileName(this, request); };
    // Single-shot, so each wait has to be started anew: by the arrival callback or by
    // FlushWhenIdle.
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(FlushMs);
    connect(&flushTimer_, &QTimer::timeout, this, &TMonitorWindow::FlushWhenIdle);
    // Called in the middle of an exchange. The list takes its rows (and repaints) right after a
    // request has left, while the meter thinks and its answer is on the wire, so that the painting
    // does not hold up taking the answer in; the timer brings in what comes after the last request.
    tap_.OnArrived = [this](bool requestSent) {
        // sinceFlush_ is invalid until the first Flush, so the very first rows come in by the
        // timer. After that, a request leaving 1200 ms after the last flush flushes at once, while
        // one leaving after 400 ms just makes sure the timer runs. A running timer is not
        // restarted, or steady traffic would keep putting the flush off.
        if (requestSent && sinceFlush_.isValid() && sinceFlush_.elapsed() >= LiveFlushMs)
            Flush();
        else if (!flushTimer_.isActive())
            flushTimer_.start();
    };
    // The list comes first because BuildButtons connects the filter box to filter_, which is
    // created here.
    BuildList();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(List, 1);
    layout->addLayout(BuildCounters());
    layout->addLayout(BuildButtons());
    ShowCounters();
}

// The tap is a member and dies with the window, so the link has to let go of it even when the
// window is destroyed without being closed.
TMonitorWindow::~TMonitorWindow() { link_.SetObserver(nullptr); }

void TMonitorWindow::BuildList() {
    model_ = new TMonitorModel(this);
    filter_ = new QSortFilterProxyModel(this);
    filter_->setSourceModel(model_);
    // Column -1 makes the proxy search all columns: a row stays when any of its cells contains the
    // text.
    filter_->setFilterKeyColumn(-1);
    filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    List = new TMonitorTable(this);
    List->setObjectName("MonitorList");
    List->setAccessibleName(QStringLiteral("Обмен"));
    List->setModel(filter_);
    List->setItemDelegate(new TMonitorDelegate(List));
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setWordWrap(false);
    List->setTextElideMode(Qt::ElideRight);
    List->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    List->OnCopy = [this] { CopyClick(); };
    // One height for every row: the view then never measures rows, however many there are.
    QHeaderView* rows = List->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(List->fontMetrics().height() + 6);
    rows->hide();
    QHeaderView* columns = List->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setStretchLastSection(true);
    // The loop leaves out the last column, which takes the remaining width through
    // setStretchLastSection. WidthSamples needs a text for each column before it, in column order.
    for (int c = 0; c + 1 < TMonitorModel::ColumnCount; ++c)
        List->setColumnWidth(c, List->fontMetrics().horizontalAdvance(QString::fromUtf8(WidthSamples[c])) + 18);
}

QLayout* TMonitorWindow::BuildCounters() {
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    for (const CounterEntry& entry : CounterTable) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromUtf8(entry.Name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        counterLabels_.push_back(label);
        row->addWidget(label);
    }
    row->addStretch(1);
    return row;
}

QLayout* TMonitorWindow::BuildButtons() {
    FilterEdit = new QLineEdit(this);
    FilterEdit->setObjectName("FilterEdit");
    FilterEdit->setPlaceholderText(QStringLiteral("Фильтр"));
    FilterEdit->setAccessibleName(QStringLiteral("Фильтр"));
    FilterEdit->setClearButtonEnabled(true);
    // A fixed string is matched literally, so a typed dot or asterisk finds just that character.
    connect(FilterEdit, &QLineEdit::textChanged, filter_, &QSortFilterProxyModel::setFilterFixedString);
    PauseBtn = DialogButton("PauseBtn", QStringLiteral("Пауза"), this);
    PauseBtn->setCheckable(true);
    connect(PauseBtn, &QPushButton::toggled, this, &TMonitorWindow::Resume);
    ClearBtn = DialogButton("ClearBtn", QStringLiteral("Очистить"), this);
    connect(ClearBtn, &QPushButton::clicked, this, &TMonitorWindow::ClearClick);
    CopyBtn = DialogButton("CopyBtn", QStringLiteral("Копировать"), this);
    connect(CopyBtn, &QPushButton::clicked, this, &TMonitorWindow::CopyClick);
    SaveBtn = DialogButton("SaveBtn", QStringLiteral("Сохранить..."), this);
    connect(SaveBtn, &QPushButton::clicked, this, &TMonitorWindow::SaveClick);
    auto* row = new QHBoxLayout;
    row->addWidget(FilterEdit, 1);
    for (QPushButton* button : {PauseBtn, ClearBtn, CopyBtn, SaveBtn}) row->addWidget(button);
    return row;
}

void TMonitorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Closing takes the tap away from the link, so a window that is opened again has to register
    // it again.
    link_.SetObserver(&tap_);
}

void TMonitorWindow::closeEvent(QCloseEvent* event) {
    // The link is detached first; then the rows still in the tap go into the list, unless the
    // pause holds them there.
    link_.SetObserver(nullptr);
    Flush();
    QWidget::closeEvent(event);
}

void TMonitorWindow::FlushWhenIdle() {
    // With the standard intervals, a timer firing 850 ms after the last flush in the middle of an
    // exchange waits another 250 ms; at 1100 ms the rows go in even though the exchange is still
    // running.
    if (tap_.InExchange() && sinceFlush_.isValid() && sinceFlush_.elapsed() < LiveFlushMs) {
        flushTimer_.start();
        return;
    }
    Flush();
}

void TMonitorWindow::Flush() {
    flushTimer_.stop();
    // Restarted even when the pause stops the rows below, so the counts are refreshed at the same
    // pace.
    sinceFlush_.start();
    ShowCounters();
    // Paused, the rows wait in the tap and the list stays still; the counts keep going.
    if (PauseBtn->isChecked() || !tap_.Waiting()) return;
    const QScrollBar* bar = List->verticalScrollBar();
    // Read before the rows go in: a view standing at 40 of 40 would look scrolled up once the
    // maximum had grown to 50. A person who has scrolled up is left where they are.
    const bool following = bar->value() >= bar->maximum();
    MonitorBatch batch = tap_.Take();
    model_->Append(batch.First, std::move(batch.Rows));
    model_->MarkUnanswered(batch.Unanswered);
    if (following) List->scrollToBottom();
}

// Pressing the button needs no action here, since Flush checks it; releasing it brings in the rows
// that waited.
void TMonitorWindow::Resume(bool paused) {
    if (!paused) Flush();
}

void TMonitorWindow::ShowCounters() {
    const MonitorCounters& counts = tap_.Counters();
    for (std::size_t i = 0; i < counterLabels_.size(); ++i)
        counterLabels_[i]->setText(QStringLiteral("%1: %2")
                                       .arg(QString::fromUtf8(CounterTable[i].Caption))
                                       .arg(counts.*CounterTable[i].Value));
}

void TMonitorWindow::ClearClick() {
    // Both stores are emptied: rows left in the tap would turn up in the list at the next flush.
    tap_.Clear();
    model_->Clear();
    ShowCounters();
}

// The result holds pointers to the model's rows, not copies, so use it before the model changes
// again.
MonitorRows TMonitorWindow::ShownRows() const {
    MonitorRows rows;
    rows.reserve(static_cast<std::size_t>(filter_->rowCount()));
    for (int r = 0; r < filter_->rowCount(); ++r) rows.push_back(&model_->Row(filter_->mapToSource(filter_->index(r, 0)).row()));
    return rows;
}

void TMonitorWindow::CopyClick() {
    std::vector<int> selected;
    for (const QModelIndex& index : List->selectionModel()->selectedRows())
        selected.push_back(filter_->mapToSource(index).row());
    if (selected.empty()) return;
    // The selection comes in no promised order; sorting by model row turns 9, 3, 5 into 3, 5, 9,
    // the order of the exchange.
    std::sort(selected.begin(), selected.end());
    MonitorRows rows;
    for (const int row : selected) rows.push_back(&model_->Row(row));
    QApplication::clipboard()->setText(QString::fromStdString(MonitorText(rows)));
}

void TMonitorWindow::SaveClick() {
    const QString file = ChooseFile({FileDialogRequest::Save,
                                     QStringLiteral("Текстовые файлы (*.txt);;Файлы CSV (*.csv)"),
                                     QStringLiteral("txt"), folder_, QStringLiteral("MonitorSaveDialog")});
    if (file.isEmpty()) return;
    // The rows are gathered after the dialog has closed, because a flush may change the model
    // while it is open.
    SaveMonitorRows(ui_, file.toStdString(), ShownRows());
}

}  // namespace lumenor
