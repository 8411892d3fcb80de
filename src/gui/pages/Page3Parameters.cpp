#include "pages/Page3Parameters.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

#include "controls/BeListView.h"
#include "pages/CaptionPanel.h"
#include "pages/FieldRows.h"
#include "pages/Guarded.h"
#include "pages/ListViewSetup.h"
#include "pages/PageViewApply.h"
#include "pages/ParametersPage.h"

namespace lumenor {
namespace {

// FillDates writes the cells by these numbers and the paint handler picks its cells by them. They
// have to match the order of SummerWinterColumns, with the row number in column 1.
constexpr int SummerColumn = 2, WinterColumn = 3;

// The order here is the order of the rows on the form, not that of the numbers: Edit3_12 stands
// third.
const char* const IdentFields[] = {"Edit3_1", "Edit3_2", "Edit3_12", "Edit3_3",
                                   "Edit3_4", "Edit3_5", "Edit3_6",  "Edit3_7"};
const char* const LimitFields[] = {"Edit3_8", "Edit3_9", "Edit3_10", "Edit3_11", "Edit3_22"};
const char* const StateChecks[] = {"CB3_1", "CB3_2", "CB3_3", "CB3_4", "CB3_5",
                                   "CB3_6", "CB3_7", "CB3_8", "CB3_9"};
const char* const ConstantFields[] = {"Edit3_13", "Edit3_13_1", "Edit3_14", "Edit3_15",
                                      "Edit3_16", "Edit3_17",   "Edit3_18", "Edit3_19"};
// The two calibration stamps are long: their captions stand above them.
const char* const StampFields[] = {"Edit3_20", "Edit3_21"};
constexpr int GroupMargin = 6;

// The captions come from the core's view of the page, so the page and the command line agree.
QString CaptionOf(const char* control) {
    // Built on the first call and then reused. It holds a default record, so captions taken from
    // it do not depend on what the meter reported.
    static const PageView empty = Page3View(TInfoData{});
    return QString::fromStdString(empty[control].Caption);
}

// Adds one row per name, in the order of the span, so tables of different lengths share this code.
// All the fields of a group get the same width.
QGroupBox* FieldGroup(const char* name, std::span<const char* const> controls, int fieldWidth, QWidget* parent) {
    QGroupBox* group = MakeGroup(name, {}, parent);
    QFormLayout* form = MakeForm(group);
    form->setContentsMargins(GroupMargin, GroupMargin, GroupMargin, GroupMargin);
    for (const char* control : controls) AddField(form, control, CaptionOf(control), true)->setFixedWidth(fieldWidth);
    return group;
}

void AddStampRows(QFormLayout* form, int fieldWidth) {
    for (const char* control : StampFields) AddFieldBelow(form, control, CaptionOf(control), true)->setFixedWidth(fieldWidth);
}

}  // namespace

// Only builds widgets: the date list stays empty until UpdatePage runs. The stretch at the end
// takes the spare width, which keeps the three columns together on the left.
TPage3Parameters::TPage3Parameters(Session& session, QWidget* parent) : TPage(session, parent) {
    setObjectName("TabSheet2");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    layout->addWidget(BuildIdentification());
    layout->addWidget(BuildStateAndDates());
    layout->addWidget(BuildConstants());
    layout->addStretch(1);
}

QWidget* TPage3Parameters::BuildIdentification() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FieldGroup("IdentBox3", IdentFields, 84, column));
    layout->addWidget(FieldGroup("LimitBox3", LimitFields, 60, column));
    layout->addStretch(1);
    return column;
}

QWidget* TPage3Parameters::BuildStateAndDates() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* state = MakeGroup("StateBox3", {}, column);
    auto* checks = new QVBoxLayout(state);
    checks->setContentsMargins(GroupMargin, GroupMargin, GroupMargin, GroupMargin);
    checks->setSpacing(2);
    auto* speed = new QLabel(state);
    speed->setObjectName("Label20");
    checks->addWidget(speed);
    static const PageView empty = Page3View(TInfoData{});
    // Qt emits clicked for a user's action but not for setChecked, so setting marks from code does
    // not start the click handler again.
    for (const char* control : StateChecks) {
        QCheckBox* box = MakeCheck(control, QString::fromStdString(empty[control].Caption), state);
        checks->addWidget(box);
        // Boxes that the default view marks as invisible are hidden from the start. The others are
        // left alone and appear together with their parent.
        if (!empty[control].Visible) box->setVisible(false);
        // Indicators: a click puts every mark back to what the meter said.
        connect(box, &QCheckBox::clicked, this, [this] { ApplyPageChecks(*this, Page3View(S.Records->InfoData)); });
    }
    layout->addWidget(state);

    QLabel* panel = TitlePanel("DatesPanel3", QStringLiteral(" Даты перехода на летнее и зимнее время"), column);
    ListView3 = new TBeListView(column);
    ListView3->setObjectName("ListView3");
    SetUpListView(*ListView3, SummerWinterColumns);
    // The columns must be set up before this call, because WidthForColumns is given nothing but
    // the view.
    ListView3->setMinimumWidth(WidthForColumns(*ListView3));
    // The date cells hold the raw number from the record, and it becomes text only when painted.
    // Column 1 passes through unchanged. A date column added to the list must also be added to
    // this condition, or it would show the bare number.
    ListView3->OnItemPaint = [](TItemPaintArgs& a) {
        if (a.Column == SummerColumn || a.Column == WinterColumn)
            a.Text = QString::fromStdString(SummerWinterCellText(static_cast<Word>(a.Value.IntValue())));
    };
    NameListByPanel(panel, ListView3);
    layout->addWidget(panel);
    layout->addWidget(ListView3, 1);
    return column;
}

QWidget* TPage3Parameters::BuildConstants() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* constants = FieldGroup("ConstBox3", ConstantFields, 112, column);
    // The cast is unchecked. It relies on FieldGroup having put a QFormLayout on the group, so a
    // change of layout there must be matched here.
    AddStampRows(static_cast<QFormLayout*>(constants->layout()), 150);
    layout->addWidget(constants);
    layout->addStretch(1);
    ReadBtn3 = MakeButton("ReadBtn3", QStringLiteral("&Считать данные"), column);
    ReadBtn3->setMinimumSize(150, 30);
    connect(ReadBtn3, &QPushButton::clicked, this, &TPage3Parameters::ReadBtn3Click);
    layout->addWidget(ReadBtn3, 0, Qt::AlignRight);
    return column;
}

void TPage3Parameters::ReadBtn3Click() {
    OnMeter([this] { ReadParameters(S, [this] { UpdatePage(); }); });
}

// Needs no exchange with the meter: both steps read the InfoData already held in the session.
void TPage3Parameters::UpdatePage() {
    ApplyPageView(*this, Page3View(S.Records->InfoData));
    FillDates();
}

// The formatted rows supply the number of lines and the text of the first column, while the dates
// are taken raw from Items at the same index. The two must therefore stay parallel. The first cell
// of a row must begin with a number, as std::stoi throws otherwise.
void TPage3Parameters::FillDates() {
    const TCounterSummerWinterDates& dates = S.Records->InfoData.SWDates;
    const auto rows = SummerWinterRows(dates);
    ListView3->BeginUpdate();
    ListView3->Clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ListView3->SetBufferCell(1, TVariant::Integer(std::stoi(rows[i][0])));
        ListView3->SetBufferCell(SummerColumn, TVariant::Integer(dates.Items[i].Summer));
        ListView3->SetBufferCell(WinterColumn, TVariant::Integer(dates.Items[i].Winter));
        ListView3->AddLine();
    }
    ListView3->EndUpdate();
    // An empty list has no row 0 to select.
    if (!rows.empty()) ListView3->SetItemIndex(0);
    ListView3->Update();
}

}  // namespace lumenor
