#include "pages/Page7Events.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/DataTypes.h"
#include "pages/ReportPageParts.h"

namespace lumenor {
namespace {

constexpr ListColumn EventColumns[] = {
    {"EType", "", 20, false, dtInteger},
    {"Date", "Дата и время", 140, true, dtDateTime},
    {"Spec", "Специфические данные", 500, true, dtString},
    {"SpecHex", "Специфич. данные (Hex)", 140, true, dtString},
};

constexpr const char* Periods[] = {"Год", "Месяц", "Неделя", "День"};
constexpr int WeekPeriod = 2;
constexpr int EventRowsDropped = 30;
constexpr int Spacing = 6;

QComboBox* Combo(const char* name, const QString& caption, QGridLayout* grid, QWidget* parent) {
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
    QPushButton* read = ReadFromMeterButton("ReadBtn8", this);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(Spacing);
    fields->setVerticalSpacing(Spacing);
    QComboBox* types = Combo("RegCombo8", QStringLiteral("Тип события"), fields, this);
    const TRegistryList& events = S.Records->RegistryList;
    for (int i = 0; i < events.Count; ++i) types->addItem(QString::fromStdString(events.Items[i].Name));
    types->setMaxVisibleItems(EventRowsDropped);
    types->setCurrentIndex(0);
    types->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QComboBox* period = Combo("RegCombo8_1", QStringLiteral("Период"), fields, this);
    for (const char* name : Periods) period->addItem(QString::fromUtf8(name));
    period->setCurrentIndex(WeekPeriod);

    auto* top = new QHBoxLayout;
    top->setSpacing(Spacing);
    top->addWidget(read, 0, Qt::AlignTop);
    top->addSpacing(3 * Spacing);
    top->addLayout(fields);
    top->addStretch(1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    root->setSpacing(Spacing);
    root->addLayout(top);
    root->addLayout(
        TitledRecordList("ListView8", "TitlePanel8", QStringLiteral(" Журнал работы"), EventColumns, this), 1);
}

}  // namespace lumenor
