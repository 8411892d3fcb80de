#include "pages/Page7Events.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/DataTypes.h"
#include "pages/Guarded.h"
#include "pages/PageFormat.h"
#include "pages/ReportPageParts.h"

namespace lumenor {
namespace {

constexpr ListColumn EventColumns[] = {
    {"EType", "", 20, false, dtInteger},
    {"Date", "Дата и время", 140, true, dtDateTime},
    {"Spec", "Специфические данные", 500, true, dtString},
    {"SpecHex", "Специфич. данные (Hex)", 140, true, dtString},
};

constexpr int DateColumn = 2;
constexpr int EventRowsDropped = 30;
constexpr int Spacing = 6;

QComboBox* Combo(const char* name, const QString& caption, QGridLayout* grid, QWidget* parent) {
    // Read before the label and the box are added, so that both land in the same new row.
    const int row = grid->rowCount();
    auto* label = new QLabel(QStringLiteral("&") + caption, parent);
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    combo->setAccessibleName(caption);
    label->setBuddy(combo);
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1, Qt::AlignLeft);
    return combo;
}

}  // namespace

TPage7Events::TPage7Events(Session& session, QWidget* parent) : TPage(session, parent) {
    setObjectName("TabSheet7");
    ReadBtn8 = ReadFromMeterButton("ReadBtn8", this);
    connect(ReadBtn8, &QPushButton::clicked, this, &TPage7Events::ReadBtn8Click);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(Spacing);
    fields->setVerticalSpacing(Spacing);
    RegCombo8 = Combo("RegCombo8", QStringLiteral("Тип события"), fields, this);
    FillTypes();
    RegCombo8->setMaxVisibleItems(EventRowsDropped);
    RegCombo8->setCurrentIndex(0);
    RegCombo8->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    RegCombo8_1 = Combo("RegCombo8_1", QStringLiteral("Период"), fields, this);
    // ReadEvents receives the index, not the text, so the entries must stay in the order of
    // EventPeriods; EventPeriodWeek is a position in it.
    for (const char* name : EventPeriods) RegCombo8_1->addItem(QString::fromUtf8(name));
    RegCombo8_1->setCurrentIndex(EventPeriodWeek);

    auto* top = new QHBoxLayout;
    top->setSpacing(Spacing);
    top->addWidget(ReadBtn8, 0, Qt::AlignTop);
    top->addSpacing(3 * Spacing);
    top->addLayout(fields);
    top->addStretch(1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    root->setSpacing(Spacing);
    root->addLayout(top);
    root->addLayout(
        TitledRecordList("ListView8", "TitlePanel8", QStringLiteral(" Журнал работы"), EventColumns, this), 1);
    // Found by the name passed to TitledRecordList, so the two strings must stay the same.
    ListView8 = findChild<TBeListView*>("ListView8");
    ListView8->OnItemPaint = [this](TItemPaintArgs& a) {
        // Only the date text is replaced; the other columns are drawn from their cells. The row
        // check matters while FRows is already new and the list still holds its old rows.
        if (a.Column != DateColumn || a.Row < 0 || a.Row >= static_cast<int>(FRows.size())) return;
        a.Text = QString::fromStdString(FRows[static_cast<std::size_t>(a.Row)].DateText);
    };
}

// Rebuilds the types and lets KeptChoice pick the entry from the earlier index and the new count.
// It goes by position, not by name, so a reordered list can leave another type chosen.
void TPage7Events::FillTypes() {
    // Must come before clear, which resets the current index to -1.
    const int previous = RegCombo8->currentIndex();
    const std::vector<std::string> names = EventTypeNames(S.Records->RegistryList);
    RegCombo8->clear();
    for (const std::string& name : names) RegCombo8->addItem(QString::fromStdString(name));
    RegCombo8->setCurrentIndex(KeptChoice(previous, static_cast<int>(names.size())));
}

void TPage7Events::ReadBtn8Click() {
    OnMeter([this] {
        ReadEvents(S, RegCombo8->currentIndex(), RegCombo8_1->currentIndex(), [this] { UpdatePage(); });
    });
}

void TPage7Events::UpdatePage() {
    // Types are refilled on each redraw, so the choice follows the RegistryList now in the
    // session.
    FillTypes();
    const int previous = ListView8->ItemIndex();
    FRows = UpdatePage8Rows(S.Records->RegistryData);
    ListView8->BeginUpdate();
    ListView8->Clear();
    for (const EventRow& row : FRows) {
        ListView8->SetBufferCell(1, TVariant::Integer(row.EType));
        ListView8->SetBufferCell(2, TVariant::DateTime(row.Date));
        ListView8->SetBufferCell(3, TVariant::String(row.Spec));
        ListView8->SetBufferCell(4, TVariant::String(row.SpecHex));
        ListView8->AddLine();
    }
    ListView8->EndUpdate();
    // The earlier row is selected again if KeptRow allows it; a negative result leaves the
    // selection alone.
    if (const int keep = KeptRow(previous, static_cast<int>(FRows.size())); keep >= 0) ListView8->SetItemIndex(keep);
    ListView8->Update();
}

}  // namespace lumenor
