#include "pages/Page6Archive.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>

#include "controls/BeDateTime.h"
#include "controls/DataTypes.h"
#include "pages/CaptionPanel.h"
#include "pages/Guarded.h"
#include "pages/PageFormat.h"
#include "pages/LoadChart.h"
#include "pages/ReportPageParts.h"

namespace lumenor {
namespace {

// Type: "М" month or "С" day; Status1/2: which tariffs and whether the sum came with the row.
constexpr ListColumn ArchiveColumns[] = {
    {"Type", "", 20, true, dtInteger},      {"Status1", "", 20, false, dtInteger},
    {"Status2", "", 20, false, dtInteger},  {"Date", "Дата", 64, true, dtInteger},
    {"Time", "Время", 60, true, dtDateTime}, {"T1", "Т1", 45, true, dtDouble},
    {"T2", "Т2", 45, true, dtDouble},        {"T3", "Т3", 45, true, dtDouble},
    {"T4", "Т4", 45, true, dtDouble},        {"T5", "Т5", 45, true, dtDouble},
    {"T6", "Т6", 45, true, dtDouble},        {"T7", "Т7", 45, true, dtDouble},
    {"T8", "Т8", 45, true, dtDouble},        {"Sum", "Сумма", 50, true, dtDouble},
};
constexpr int FirstTariffColumn = 6;  // T1, 1-based

constexpr int Spacing = 6;
constexpr int ListShare = 330;   // initial heights of the list and the chart in the splitter
constexpr int ChartShare = 110;

// A splitter takes widgets, not layouts, so the layout is wrapped in one. The widget takes
// ownership of the layout, and the zero margins keep its contents flush with the splitter's edges.
QWidget* Holder(QLayout* layout, QWidget* parent) {
    auto* w = new QWidget(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    return w;
}

}  // namespace

TPage6Archive::TPage6Archive(Session& session, QWidget* parent) : TPage(session, parent) {
    setObjectName("TabSheet5");
    ReadBtn6 = ReadFromMeterButton("ReadBtn6", this);
    connect(ReadBtn6, &QPushButton::clicked, this, &TPage6Archive::ReadBtn6Click);

    const QString dateCaption = QStringLiteral("Дата сут. срезов");
    // The ampersand makes the first letter a shortcut that moves the focus to the buddy, Date6.
    // The accessible name uses the caption without it.
    auto* dateLabel = new QLabel(QStringLiteral("&") + dateCaption, this);
    Date6 = new TBeDateTime(this);
    Date6->setObjectName("Date6");
    Date6->setAccessibleName(dateCaption);
    Date6->SetMask(QStringLiteral("dd.mm.yyyy"));
    Date6->SetDateTime(DateOf(S.Ui.CurrentTime()));
    Date6->SetEmpty(false);
    Date6->setFixedWidth(Date6->sizeHint().width());
    dateLabel->setBuddy(Date6);

    auto* top = new QHBoxLayout;
    top->setSpacing(Spacing);
    top->addWidget(ReadBtn6);
    top->addSpacing(3 * Spacing);
    top->addWidget(dateLabel);
    top->addWidget(Date6);
    top->addStretch(1);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName("Splitter6");
    split->setChildrenCollapsible(false);
    split->addWidget(Holder(
        TitledRecordList("ListView6", "TitlePanel6", QStringLiteral(" Архивные показания счетчиков"), ArchiveColumns, this),
        split));
    split->addWidget(BuildChart());
    split->setSizes({ListShare, ChartShare});
    // Found by the object name given to TitledRecordList above, so the two strings must match.
    // Everything below that uses ListView6, FitValueColumns included, has to come after this line.
    ListView6 = findChild<TBeListView*>("ListView6");
    FitValueColumns();
    ListView6->OnItemPaint = [this](TItemPaintArgs& a) {
        // The list may ask for a row that FRows doesn't have, for instance while UpdatePage has
        // replaced FRows but not yet the list.
        if (a.Row < 0 || a.Row >= static_cast<int>(FRows.size())) return;
        // List columns count from 1 and ArchiveColumn from 0: T1 is column 6 here and value 5
        // there.
        a.Text = QString::fromStdString(ArchiveCellText(FRows[static_cast<std::size_t>(a.Row)],
                                                        static_cast<ArchiveColumn>(a.Column - 1)));
    };
    // A slice chosen in the list is marked in the chart.
    ListView6->OnChange = [this] {
        const int row = ListView6->ItemIndex();
        const bool inList = row >= 0 && row < static_cast<int>(FRows.size());
        // Without a valid row, -1 is passed in place of a slice.
        LoadChart6->SetSelected(inList ? FRows[static_cast<std::size_t>(row)].Slice : -1);
    };

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    root->setSpacing(Spacing);
    root->addLayout(top);
    root->addWidget(split, 1);
}

void TPage6Archive::FitValueColumns() {
    // Registers of eight digits must show whole; the list has room on its right for that. A text
    // starts 2 pixels into its column, which is Width + 4 wide: Width as wide as the text leaves
    // 2 pixels on its right.
    const int widest = QFontMetrics(ListView6->font()).horizontalAdvance(QString::fromStdString(ArchiveWidestValueText()));
    TBeListViewHeader& header = ListView6->Header();
    // Runs over columns 6 to 14, which are T1 to T8 and the sum.
    for (int c = FirstTariffColumn; c <= FirstTariffColumn + 8; ++c) {
        TBeListViewHeaderItem& item = header.Item(c);
        // Columns only grow. If the text measures 48 pixels, the tariff columns go from 45 to 48
        // while the sum keeps its 50.
        item.Width = std::max(item.Width, widest);
    }
    ListView6->Update();
}

// Sets LoadChart6 as well as returning the widget that holds it, so it must run before the page is
// first updated. The value label is created first because the chart's constructor takes it.
QWidget* TPage6Archive::BuildChart() {
    const QString caption = QString::fromUtf8(LoadChartCaption);
    QLabel* panel = TitlePanel("TitlePanel6_1", QStringLiteral(" ") + caption, this);
    auto* hover = new QLabel(this);
    hover->setObjectName("ChartValue6");
    hover->setAccessibleName(QStringLiteral("Выбранный получас"));
    // Room for the longest text a half hour gives, so that pointing at bars never moves the panel.
    hover->setMinimumWidth(hover->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00–00:00: 65535 Вт*ч")) + 8);
    hover->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LoadChart6 = new TLoadChart(hover, this);
    LoadChart6->setObjectName("LoadChart6");
    LoadChart6->setAccessibleName(caption);

    auto* head = new QHBoxLayout;
    head->setSpacing(Spacing);
    head->addWidget(panel, 1);
    head->addWidget(hover);
    auto* layout = new QVBoxLayout;
    layout->setSpacing(2);
    layout->addLayout(head);
    layout->addWidget(LoadChart6, 1);
    return Holder(layout, this);
}

void TPage6Archive::ReadBtn6Click() {
    OnMeter([this] { ReadArchive(S, Date6->DateTime(), [this] { UpdatePage(); }); });
}

void TPage6Archive::UpdatePage() {
    // Read before Clear, so that the selection can be put back after the refill.
    const int previous = ListView6->ItemIndex();
    FRows = UpdatePage6Rows(S.Records->ArchData);
    ListView6->BeginUpdate();
    ListView6->Clear();
    for (const ArchiveRow& row : FRows) {
        // The cells get raw values by 1-based column, in the order of ArchiveColumns; the visible
        // text comes from the paint handler. A new column there shifts these numbers and
        // FirstTariffColumn.
        ListView6->SetBufferCell(1, TVariant::Integer(row.Type));
        ListView6->SetBufferCell(2, TVariant::Integer(row.Status1));
        ListView6->SetBufferCell(3, TVariant::Integer(row.Status2));
        ListView6->SetBufferCell(4, TVariant::Integer(row.Date));
        ListView6->SetBufferCell(5, TVariant::DateTime(row.Time));
        for (int t = 0; t < 8; ++t)
            ListView6->SetBufferCell(FirstTariffColumn + t, TVariant::Double(row.T[static_cast<std::size_t>(t)]));
        ListView6->SetBufferCell(FirstTariffColumn + 8, TVariant::Double(row.Sum));
        ListView6->AddLine();
    }
    ListView6->EndUpdate();
    // The bars are set before the row is selected again, so that the selection handler marks its
    // slice among the new bars.
    LoadChart6->SetBars(LoadChartBars(S.Records->ArchData));
    // A negative result means there is no row to select.
    if (const int keep = KeptRow(previous, static_cast<int>(FRows.size())); keep >= 0) ListView6->SetItemIndex(keep);
    ListView6->Update();
}

}  // namespace lumenor
