#include "pages/Page4Readings.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "pages/FieldRows.h"
#include "pages/Guarded.h"
#include "pages/PageViewApply.h"
#include "pages/ReadingsPage.h"

namespace lumenor {
namespace {

// Captions first, then values. Their sum, 406, is the width the grid tries to keep.
constexpr int ColumnWidths[] = {270, 136};
constexpr int LeastValueWidth = 100;  // "Воскресенье", a date, a register of 999999.99
// horizontalAdvance measures the bare text, so this leaves room for the space around it in the
// cell.
constexpr int CellPadding = 12;
constexpr int GroupMargin = 6;
constexpr int GridRowHeight = 20;
const char* const StateChecks[] = {"CB4_1", "CB4_2", "CB4_3", "CB4_4", "CB4_5", "CB4_6", "CB4_7", "CB4_8"};
const char* const StateFields[] = {"Edit4_1", "Edit4_2", "Edit4_3", "Edit4_4"};
// This field is still created along with the others and keeps its name; only its form row is
// hidden.
const char* const HiddenField = "Edit4_3";

// Made once from a default record and kept until the program ends, so the returned reference stays
// valid. It supplies captions before the first reading.
const PageView& EmptyView() {
    static const PageView view = UpdatePage4View(TVariablesData{}).Items;
    return view;
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TPage4Readings::TPage4Readings(Session& session, QWidget* parent) : TPage(session, parent) {
    setObjectName("TabSheet3");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    layout->addWidget(BuildGrid());
    layout->addWidget(BuildState(), 1);
}

QWidget* TPage4Readings::BuildGrid() {
    // Page4View::Rows includes the header line, which is not a data row here. Row r of the view is
    // therefore row r - 1 of the grid.
    StringGrid4 = new QTableWidget(Page4View::Rows - 1, 2, this);
    StringGrid4->setObjectName("StringGrid4");
    StringGrid4->setAccessibleName(QStringLiteral("Текущие показания"));
    StringGrid4->verticalHeader()->hide();
    StringGrid4->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    StringGrid4->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid4->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid4->horizontalHeader()->setHighlightSections(false);
    // The captions column grows where the system's font is wider than the grid was drawn for; the
    // values column gives up that room, so the grid keeps its width.
    const QFontMetrics fm = StringGrid4->fontMetrics();
    int captions = ColumnWidths[0];
    const Page4View empty = UpdatePage4View(TVariablesData{});
    for (const auto& row : empty.Grid) captions = std::max(captions, fm.horizontalAdvance(Text(row[0])) + CellPadding);
    // With captions at 300 the values get 406 - 300 = 106 and the total stays 406. With captions
    // at 320 only 86 would be left, so the values are held at 100 and the grid grows to 420, plus
    // its frame.
    const int values = std::max(LeastValueWidth, ColumnWidths[0] + ColumnWidths[1] - captions);
    StringGrid4->setColumnWidth(0, captions);
    StringGrid4->setColumnWidth(1, values);
    StringGrid4->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid4->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid4->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // QTableWidget::item returns null for a cell that was never given an item. UpdatePage and
    // ShowGreyRows use the result without a check, so each cell gets its item here; the table owns
    // them.
    for (int r = 0; r < Page4View::Rows - 1; ++r)
        for (int c = 0; c < 2; ++c) StringGrid4->setItem(r, c, new QTableWidgetItem);
    const int frame = 2 * StringGrid4->frameWidth();
    StringGrid4->setFixedWidth(captions + values + frame);
    return StringGrid4;
}

QWidget* TPage4Readings::BuildState() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* checks = MakeGroup("StateBox4", {}, column);
    auto* checkLayout = new QVBoxLayout(checks);
    checkLayout->setContentsMargins(GroupMargin, GroupMargin, GroupMargin, GroupMargin);
    checkLayout->setSpacing(2);
    // By the time clicked arrives the box has already toggled itself. The handler puts back the
    // marks that VarData calls for, so the boxes display state and take no input.
    for (const char* control : StateChecks) {
        QCheckBox* box = MakeCheck(control, Text(EmptyView()[control].Caption), checks);
        checkLayout->addWidget(box);
        connect(box, &QCheckBox::clicked, this,
                [this] { ApplyPageChecks(*this, UpdatePage4View(S.Records->VarData).Items); });
    }
    layout->addWidget(checks);

    QGroupBox* fields = MakeGroup("ValuesBox4", {}, column);
    QFormLayout* form = MakeForm(fields);
    form->setContentsMargins(GroupMargin, GroupMargin, GroupMargin, GroupMargin);
    for (const char* control : StateFields) {
        QLineEdit* edit = AddField(form, control, Text(EmptyView()[control].Caption), true);
        edit->setFixedWidth(90);
        // The string_view makes this a comparison of characters rather than of pointers. Hiding
        // the row by its field hides the caption too.
        if (std::string_view(control) == HiddenField) form->setRowVisible(edit, false);
    }
    layout->addWidget(fields);
    layout->addStretch(1);
    ReadBtn4 = MakeButton("ReadBtn4", QStringLiteral("&Считать данные"), column);
    ReadBtn4->setMinimumSize(150, 30);
    connect(ReadBtn4, &QPushButton::clicked, this, &TPage4Readings::ReadBtn4Click);
    layout->addWidget(ReadBtn4, 0, Qt::AlignRight);
    return column;
}

void TPage4Readings::ReadBtn4Click() {
    OnMeter([this] { ReadReadings(S, [this] { UpdatePage(); }); });
}

// Can be called at any time after construction, as it uses only the stored VarData.
void TPage4Readings::UpdatePage() {
    const Page4View view = UpdatePage4View(S.Records->VarData);
    StringGrid4->setHorizontalHeaderLabels({Text(view.Grid[0][0]), Text(view.Grid[0][1])});
    for (int row = 1; row < Page4View::Rows; ++row)
        for (int c = 0; c < 2; ++c) StringGrid4->item(row - 1, c)->setText(Text(view.Grid[row][c]));
    // The header's flag is dropped, so that index 0 of greyRows_ means grid row 0. This has to
    // come before ShowGreyRows, which reads the flags.
    greyRows_.assign(std::begin(view.Grey) + 1, std::end(view.Grey));
    ShowGreyRows();
    ApplyPageView(*this, view.Items);
}

void TPage4Readings::ShowGreyRows() {
    // Registers of tariffs the meter does not use are greyed. The grid's background is the
    // palette's, so are both text colours: black on white on a light theme, and still readable
    // on a dark one. Grey lies halfway between the text and the background.
    if (greyRows_.empty()) return;  // not drawn yet
    const QPalette& p = StringGrid4->palette();
    // The active colours: the grid is redrawn while an operation has the window disabled.
    const QColor text = p.color(QPalette::Active, QPalette::Text), base = p.color(QPalette::Active, QPalette::Base);
    // Averaged channel by channel: black text (0) on a white base (255) gives 127 for each.
    const QColor grey((text.red() + base.red()) / 2, (text.green() + base.green()) / 2, (text.blue() + base.blue()) / 2);
    for (int row = 0; row < static_cast<int>(greyRows_.size()); ++row)
        for (int c = 0; c < 2; ++c) {
            // A row that is not grey has its colour removed instead of set. It then follows the
            // palette by itself, and a row greyed by an earlier reading returns to normal.
            QTableWidgetItem* item = StringGrid4->item(row, c);
            if (greyRows_[static_cast<std::size_t>(row)])
                item->setForeground(grey);
            else
                item->setData(Qt::ForegroundRole, QVariant());
        }
}

// The grey is stored in the items as a fixed colour and would not follow a new palette, so it is
// computed again. If the event comes before the first update, greyRows_ is empty and nothing is
// touched.
void TPage4Readings::changeEvent(QEvent* event) {
    TPage::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) ShowGreyRows();
}

}  // namespace lumenor
