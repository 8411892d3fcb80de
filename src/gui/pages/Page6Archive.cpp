#include "pages/Page6Archive.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/BeDateTime.h"
#include "controls/DataTypes.h"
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

constexpr int Spacing = 6;

}  // namespace

TPage6Archive::TPage6Archive(Session& session, QWidget* parent) : TPage(session, parent) {
    setObjectName("TabSheet5");
    QPushButton* read = ReadFromMeterButton("ReadBtn6", this);

    const QString dateCaption = QStringLiteral("Дата сут. срезов");
    auto* dateLabel = new QLabel(QStringLiteral("&") + dateCaption, this);
    auto* date = new TBeDateTime(this);
    date->setObjectName("Date6");
    date->setAccessibleName(dateCaption);
    date->SetMask(QStringLiteral("dd.mm.yyyy"));
    date->SetDateTime(DateOf(S.Ui.CurrentTime()));
    date->SetEmpty(false);
    date->setFixedWidth(date->sizeHint().width());
    dateLabel->setBuddy(date);

    auto* top = new QHBoxLayout;
    top->setSpacing(Spacing);
    top->addWidget(read);
    top->addSpacing(3 * Spacing);
    top->addWidget(dateLabel);
    top->addWidget(date);
    top->addStretch(1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    root->setSpacing(Spacing);
    root->addLayout(top);
    root->addLayout(
        TitledRecordList("ListView6", "TitlePanel6", QStringLiteral(" Архивные показания счетчиков"), ArchiveColumns, this),
        1);
}

}  // namespace lumenor
