#include "pages/Page2Setup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/BeDateTime.h"
#include "controls/BeListView.h"
#include "controls/PasswordEcho.h"
#include "dialogs/WinSumDatesDlg.h"
#include "meter/Encodings.h"
#include "pages/FieldRows.h"
#include "pages/Guarded.h"
#include "pages/PageFormat.h"
#include "pages/ListViewSetup.h"
#include "pages/ParametersPage.h"
#include "pages/SetupPage.h"

namespace lumenor {
namespace {

// List columns count from 1 and follow the order of SummerWinterColumns, so reordering that table
// means changing these numbers too.
constexpr int YearColumn = 1, SummerColumn = 2, WinterColumn = 3;
constexpr int FieldWidth = 100;

// The relay modes are named as the state word's bits that show them.
constexpr StateBox RelayBoxes[RelayModeBoxes::Count] = {
    {"CB2_1", StateBit::RelayOffOnPowerLimit, ""},  {"CB2_2", StateBit::RestrictOnPowerLimit},
    {"CB2_3", StateBit::PenaltyOnPowerLimit},       {"CB2_4", StateBit::RelayOffOnEnergyLimit},
    {"CB2_5", StateBit::PenaltyOnEnergyLimit},      {"CB2_6", StateBit::RelayOffOnOvervoltage},
};

// The limit of 8 characters applies to typed and pasted text and also to text set by the program,
// so a longer password from a template is cut as well.
QLineEdit* PasswordField(QFormLayout* form, const char* name, const QString& caption) {
    QLineEdit* edit = AddField(form, name, caption, false);
    edit->setFixedWidth(FieldWidth);
    SetPasswordEcho(*edit);
    edit->setMaxLength(8);
    return edit;
}

// A box's button at its lower right.
void AddButtonRow(QVBoxLayout* box, QPushButton* button) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    box->addLayout(row);
}

// The group boxes bring their own frames, so the column adds no margins and the boxes of
// neighbouring columns line up at the top.
QVBoxLayout* Column(QWidget* column) {
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

// Reorders the arguments and inverts the flag, because the encoded form stores "no change" where
// the dialog has "enabled". ChangeWord(3, 30, 2, true) encodes hour 2, day 30, month 3 with the
// no-change flag false.
std::uint16_t ChangeWord(int month, int day, int hour, bool enabled) {
    return EncodeSummerWinter({hour, day, month, !enabled});
}

// The field's value, or no date while it is marked empty.
TDateTime ValueOf(const TBeDateTime* field) { return field->Empty() ? 0 : field->DateTime(); }

}  // namespace

TPage2Setup::TPage2Setup(Session& session, QWidget* parent) : TPage(session, parent) {
    setObjectName("TabSheet1");
    DatesDlg = new TWinSumDatesDlg(this);
    // EditDates opens the dialog only through this member, so replacing it allows an edit to run
    // without a modal window. A replacement must return true only when the dialog's values are to
    // be taken over.
    ExecDatesDialog = [](TWinSumDatesDlg& dlg) { return dlg.exec() == QDialog::Accepted; };

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    layout->addWidget(BuildLeftColumn());
    layout->addWidget(BuildMiddleColumn());
    layout->addWidget(BuildRightColumn());
    layout->addStretch(1);

    // The adapters take the edits by pointer, so all three columns have to be built before them.
    // The operations connected below refer to these adapters when a button is clicked.
    fSystem_ = std::make_unique<LineEditField>(Edit2_2);
    fPass1_ = std::make_unique<LineEditField>(Edit2_17);
    fCheck1_ = std::make_unique<LineEditField>(Edit2_18);
    fPass2_ = std::make_unique<LineEditField>(Edit2_19);
    fCheck2_ = std::make_unique<LineEditField>(Edit2_20);
    fPower_ = std::make_unique<LineEditField>(Edit2_8);
    fEnergy_ = std::make_unique<LineEditField>(Edit2_9);
    fTariff_ = std::make_unique<LineEditField>(Edit2_10);
    fDuration_ = std::make_unique<LineEditField>(Edit2_11);
    ConnectButtons();
}

TPage2Setup::~TPage2Setup() = default;

// Both password levels share this layout. The first field name goes to the password and the second
// to its repetition, and the three widgets are returned through the references. The group starts
// as a child of the page and moves to the column when it is added to that column's layout.
QGroupBox* TPage2Setup::BuildPasswordBox(const char* name, const QString& title, QLineEdit*& password,
                                         QLineEdit*& check, QPushButton*& button, const char* fieldNames[2],
                                         const char* buttonName) {
    QGroupBox* group = MakeGroup(name, title, this);
    auto* box = new QVBoxLayout(group);
    QFormLayout* form = MakeForm();
    box->addLayout(form);
    password = PasswordField(form, fieldNames[0], QStringLiteral("Пароль"));
    check = PasswordField(form, fieldNames[1], QStringLiteral("Проверка"));
    button = MakeButton(buttonName, QStringLiteral("Записать"), group);
    AddButtonRow(box, button);
    return group;
}

QWidget* TPage2Setup::BuildLeftColumn() {
    auto* column = new QWidget(this);
    QVBoxLayout* layout = Column(column);

    QGroupBox* ident = MakeGroup("IdentBox2", QStringLiteral(" Идентификационные данные"), column);
    auto* identBox = new QVBoxLayout(ident);
    QFormLayout* identForm = MakeForm();
    identBox->addLayout(identForm);
    Edit2_2 = AddField(identForm, "Edit2_2", QStringLiteral("Системный номер"), false);
    Edit2_2->setMaxLength(10);
    Edit2_2->setFixedWidth(FieldWidth);
    WriteBtn2_1 = MakeButton("WriteBtn2_1", QStringLiteral("Записать"), ident);
    AddButtonRow(identBox, WriteBtn2_1);
    layout->addWidget(ident);

    const char* level1[2] = {"Edit2_17", "Edit2_18"};
    const char* level2[2] = {"Edit2_19", "Edit2_20"};
    layout->addWidget(BuildPasswordBox("PasswordBox2_1", QStringLiteral(" Индивидуальный пароль, уровень 1"), Edit2_17,
                                       Edit2_18, WriteBtn2_2, level1, "WriteBtn2_2"));
    layout->addWidget(BuildPasswordBox("PasswordBox2_2", QStringLiteral(" Индивидуальный пароль, уровень 2"), Edit2_19,
                                       Edit2_20, WriteBtn2_3, level2, "WriteBtn2_3"));

    QGroupBox* speed = MakeGroup("SpeedBox2", QStringLiteral(" Скорость RS-485"), column);
    auto* speedRow = new QHBoxLayout(speed);
    Combo2_1 = new QComboBox(speed);
    Combo2_1->setObjectName("Combo2_1");
    Combo2_1->setAccessibleName(QStringLiteral("Скорость RS-485"));
    // The position of an entry is what WriteMeterSpeed, the page view and the templates exchange,
    // 0 for 2400 up to 2 for 9600. Inserting or sorting entries would change the meaning of an
    // index.
    Combo2_1->addItems({QStringLiteral("2400 бод"), QStringLiteral("4800 бод"), QStringLiteral("9600 бод")});
    WriteBtn2_6 = MakeButton("WriteBtn2_6", QStringLiteral("Записать"), speed);
    speedRow->addWidget(Combo2_1, 1);
    speedRow->addWidget(WriteBtn2_6);
    layout->addWidget(speed);
    layout->addStretch(1);
    return column;
}

QWidget* TPage2Setup::BuildMiddleColumn() {
    auto* column = new QWidget(this);
    QVBoxLayout* layout = Column(column);

    QGroupBox* limits = MakeGroup("LimitBox2", QStringLiteral(" Параметры счетчика"), column);
    auto* limitBox = new QVBoxLayout(limits);
    QFormLayout* form = MakeForm();
    form->setVerticalSpacing(2);
    limitBox->addLayout(form);
    Edit2_8 = AddField(form, "Edit2_8", QStringLiteral("Лимит мощности, Вт"), false);
    Edit2_9 = AddField(form, "Edit2_9", QStringLiteral("Лимит энергии, кВт*ч"), false);
    Edit2_10 = AddField(form, "Edit2_10", QStringLiteral("Штрафной тариф, 1...8"), false);
    Edit2_11 = AddField(form, "Edit2_11", QStringLiteral("Длительность ограничения, с"), false);
    for (QLineEdit* edit : {Edit2_8, Edit2_9, Edit2_10, Edit2_11}) {
        edit->setFixedWidth(70);
        edit->setMaxLength(6);
    }
    WriteBtn2_4 = MakeButton("WriteBtn2_4", QStringLiteral("Записать"), limits);
    AddButtonRow(limitBox, WriteBtn2_4);
    layout->addWidget(limits);
    layout->addWidget(BuildRelayBox(column));

    QGroupBox* load = MakeGroup("LoadBox2", QStringLiteral(" Нагрузка"), column);
    auto* loadRow = new QHBoxLayout(load);
    WriteBtn2_7 = MakeButton("WriteBtn2_7", QStringLiteral("Включить"), load);
    WriteBtn2_8 = MakeButton("WriteBtn2_8", QStringLiteral("Выключить"), load);
    loadRow->addWidget(WriteBtn2_7);
    loadRow->addWidget(WriteBtn2_8);
    loadRow->addStretch(1);
    layout->addWidget(load);
    layout->addStretch(1);
    return column;
}

QGroupBox* TPage2Setup::BuildRelayBox(QWidget* parent) {
    QGroupBox* relay = MakeGroup("RelayBox2", QStringLiteral(" Режим работы реле"), parent);
    auto* box = new QVBoxLayout(relay);
    box->setSpacing(0);
    for (int i = 0; i < RelayModeBoxes::Count; ++i) {
        const QString caption = QString::fromStdString(RelayBoxes[i].Caption());
        CB2[i] = MakeCheck(RelayBoxes[i].Control, caption, relay);
        CB2[i]->setAccessibleName(caption);
        box->addWidget(CB2[i]);
        connect(CB2[i], &QCheckBox::clicked, this, [this, i] { RelayBoxClick(i); });
    }
    WriteBtn2_12 = MakeButton("WriteBtn2_12", QStringLiteral("Записать"), relay);
    AddButtonRow(box, WriteBtn2_12);
    return relay;
}

QWidget* TPage2Setup::BuildRightColumn() {
    auto* column = new QWidget(this);
    QVBoxLayout* layout = Column(column);
    // The stretch factor gives the date list the spare height of the column, while the boxes below
    // keep theirs.
    layout->addWidget(BuildDatesBox(column), 1);
    layout->addWidget(BuildClockBox(column));

    QGroupBox* tariffs = MakeGroup("TariffModeBox2", QStringLiteral(" Тарифный режим"), column);
    auto* tariffGrid = new QGridLayout(tariffs);
    WriteBtn2_10 = MakeButton("WriteBtn2_10", QStringLiteral("Однотарифный режим"), tariffs);
    WriteBtn2_11 = MakeButton("WriteBtn2_11", QStringLiteral("4 тарифа"), tariffs);
    WriteBtn2_14 = MakeButton("WriteBtn2_14", QStringLiteral("8 тарифов"), tariffs);
    tariffGrid->addWidget(WriteBtn2_10, 0, 0, 1, 2);
    tariffGrid->addWidget(WriteBtn2_11, 1, 0);
    tariffGrid->addWidget(WriteBtn2_14, 1, 1);
    layout->addWidget(tariffs);
    return column;
}

QGroupBox* TPage2Setup::BuildDatesBox(QWidget* parent) {
    QGroupBox* dates = MakeGroup("DatesBox2", QStringLiteral(" Даты перехода на летнее и зимнее время"), parent);
    auto* box = new QVBoxLayout(dates);
    ListView2 = new TBeListView(dates);
    ListView2->setObjectName("ListView2");
    ListView2->setAccessibleName(QStringLiteral("Даты перехода на летнее и зимнее время"));
    // In the page's font like its twin on the parameters page; a header caption that would not
    // fit its column gets a smaller header font from the set-up.
    SetUpListView(*ListView2, SummerWinterColumns);
    // The width is derived from the list's columns, so this has to follow SetUpListView.
    ListView2->setFixedWidth(WidthForColumns(*ListView2));
    // The cells hold the encoded change words and only the painted text is replaced. EditDates and
    // ListRows can therefore read the numbers back without parsing text.
    ListView2->OnItemPaint = [](TItemPaintArgs& a) {
        if (a.Column == SummerColumn || a.Column == WinterColumn)
            a.Text = QString::fromStdString(SummerWinterCellText(static_cast<Word>(a.Value.IntValue())));
    };
    // Selecting another row, or none, decides whether there is something to delete.
    ListView2->OnChange = [this] { UpdateDelButton(); };
    ListView2->OnDblClick = [this] { ListView2DblClick(); };

    AddBtn2 = MakeButton("AddBtn2", QStringLiteral("Добавить"), dates);
    DelBtn2 = MakeButton("DelBtn2", QStringLiteral("Удалить"), dates);
    WriteBtn2_9 = MakeButton("WriteBtn2_9", QStringLiteral("Записать"), dates);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(AddBtn2);
    buttons->addWidget(DelBtn2);
    buttons->addStretch(1);
    buttons->addWidget(WriteBtn2_9);
    box->addWidget(ListView2, 1, Qt::AlignLeft);
    box->addLayout(buttons);
    return dates;
}

QGroupBox* TPage2Setup::BuildClockBox(QWidget* parent) {
    QGroupBox* clock = MakeGroup("ClockBox2", QStringLiteral(" Дата и время"), parent);
    auto* grid = new QGridLayout(clock);
    BeDate2 = new TBeDateTime(clock);
    BeDate2->setObjectName("BeDate2");
    BeDate2->SetMask(QStringLiteral("dd.mm.yyyy"));
    BeDate2->SetDate(1, 1, 2014);
    BeTime2 = new TBeDateTime(clock);
    BeTime2->setObjectName("BeTime2");
    BeTime2->SetMask(QStringLiteral("hh:nn:ss"));
    auto* dateLabel = new QLabel(QStringLiteral("Дата"), clock);
    auto* timeLabel = new QLabel(QStringLiteral("Время"), clock);
    dateLabel->setBuddy(BeDate2);
    timeLabel->setBuddy(BeTime2);
    BeDate2->setAccessibleName(dateLabel->text());
    BeTime2->setAccessibleName(timeLabel->text());
    SetDTBtn6 = MakeButton("SetDTBtn6", QStringLiteral("Установить текущ."), clock);
    SaveBtn6 = MakeButton("SaveBtn6", QStringLiteral("Записать"), clock);
    SaveCurDTBtn6 = MakeButton("SaveCurDTBtn6", QStringLiteral("Записать текущее время"), clock);
    grid->addWidget(dateLabel, 0, 0);
    grid->addWidget(BeDate2, 0, 1);
    grid->addWidget(SetDTBtn6, 0, 2);
    grid->addWidget(timeLabel, 1, 0);
    grid->addWidget(BeTime2, 1, 1);
    grid->addWidget(SaveBtn6, 1, 2);
    grid->addWidget(SaveCurDTBtn6, 2, 1, 1, 2);
    // Row by row, as the box reads.
    setTabOrder(BeDate2, SetDTBtn6);
    setTabOrder(SetDTBtn6, BeTime2);
    setTabOrder(BeTime2, SaveBtn6);
    setTabOrder(SaveBtn6, SaveCurDTBtn6);
    return clock;
}

void TPage2Setup::ConnectButtons() {
    // Each operation is wrapped so that it receives the redraw callback from Run when clicked. The
    // copy held by the connection keeps it alive after this method has returned.
    auto on = [this](QPushButton* button, std::function<void(const std::function<void()>&)> op) {
        connect(button, &QPushButton::clicked, this, [this, op] { Run(op); });
    };
    on(WriteBtn2_1, [this](const Refresh& r) { WriteSystemNumber(S, *fSystem_, r); });
    // Password and repetition are both handed over, together with the level, so the comparison is
    // left to the operation.
    on(WriteBtn2_2, [this](const Refresh& r) { WritePersonalPassword(S, 1, *fPass1_, *fCheck1_, r); });
    on(WriteBtn2_3, [this](const Refresh& r) { WritePersonalPassword(S, 2, *fPass2_, *fCheck2_, r); });
    on(WriteBtn2_4, [this](const Refresh& r) { WriteLimits(S, *fPower_, *fEnergy_, *fTariff_, *fDuration_, r); });
    on(WriteBtn2_6, [this](const Refresh& r) { WriteMeterSpeed(S, Combo2_1->currentIndex(), r); });
    on(WriteBtn2_7, [this](const Refresh& r) { SwitchLoad(S, true, r); });
    on(WriteBtn2_8, [this](const Refresh& r) { SwitchLoad(S, false, r); });
    // The number is the count of tariffs on the button's caption: 1, 4 or 8.
    on(WriteBtn2_10, [this](const Refresh& r) { WriteTariffMode(S, 1, r); });
    on(WriteBtn2_11, [this](const Refresh& r) { WriteTariffMode(S, 4, r); });
    on(WriteBtn2_14, [this](const Refresh& r) { WriteTariffMode(S, 8, r); });
    on(WriteBtn2_12, [this](const Refresh& r) {
        // The states are collected at the moment of the click, since no other copy of them is
        // kept.
        RelayModeBoxes boxes;
        for (int i = 0; i < RelayModeBoxes::Count; ++i) boxes.Set(i, CB2[i]->isChecked());
        WriteRelayMode(S, boxes, r);
    });
    // ListRows copies the rows before the operation starts, so a redraw that clears the list
    // cannot disturb the data being written.
    on(WriteBtn2_9, [this](const Refresh& r) { WriteSummerWinterDates(S, ListRows(), r); });
    // A field marked empty arrives as 0, for the date and the time alike.
    on(SaveBtn6, [this](const Refresh& r) { WriteClock(S, ValueOf(BeDate2), ValueOf(BeTime2), r); });
    on(SaveCurDTBtn6, [this](const Refresh& r) { WriteCurrentClock(S, r); });

    connect(SetDTBtn6, &QPushButton::clicked, this, [this] {
        // The clock is read once and split afterwards. Two readings around midnight could join the
        // old date to the new time.
        const TDateTime now = S.Ui.CurrentTime();
        BeDate2->SetDateTime(DateOf(now));
        BeTime2->SetDateTime(TimeOf(now));
        // Both fields may have been marked empty, and ValueOf would then still return 0 despite
        // the new values.
        BeDate2->SetEmpty(false);
        BeTime2->SetEmpty(false);
    });
    connect(AddBtn2, &QPushButton::clicked, this, &TPage2Setup::AddBtn2Click);
    connect(DelBtn2, &QPushButton::clicked, this, &TPage2Setup::DelBtn2Click);
}

void TPage2Setup::Run(const std::function<void(const std::function<void()>&)>& operation) {
    OnMeter([&] { operation([this] { UpdatePage(); }); });
}

// Applies the rules by which one relay mode excludes others. The states are copied, the clicked
// box is set back in the copy, RelayModeBoxes works out the result, and this is written to all
// boxes.
void TPage2Setup::RelayBoxClick(int box) {
    // The click has toggled the box already; the exclusions work on the state before it.
    RelayModeBoxes boxes;
    for (int i = 0; i < RelayModeBoxes::Count; ++i) boxes.Set(i, CB2[i]->isChecked());
    // If box 0 was off, the click has already made it checked, so it is entered as off here and
    // Click(0) then starts from the true previous state.
    boxes.Set(box, !CB2[box]->isChecked());
    boxes.Click(box);
    // All boxes are written back, not just the clicked one, because the rules may have changed
    // others.
    for (int i = 0; i < RelayModeBoxes::Count; ++i) CB2[i]->setChecked(boxes.Checked(i));
}

// Edits the given row, or makes a new one when the row is negative. It returns false and leaves
// the list as it was when the dialog is not accepted. It does not update the records, so callers
// follow a true result with DatesEdited.
bool TPage2Setup::EditDates(int row) {
    TWinSumDatesDlg& dlg = *DatesDlg;
    dlg.bNewItem = row < 0;
    if (row >= 0) {
        dlg.Year = static_cast<int>(ListView2->GetCellValue(YearColumn, row).IntValue());
        // A cell holds one packed word, which is taken apart into the dialog's day, month and
        // hour; ChangeWord packs them again after the dialog.
        const SummerWinterDate summer = DecodeSummerWinter(
            static_cast<std::uint16_t>(ListView2->GetCellValue(SummerColumn, row).IntValue()));
        const SummerWinterDate winter = DecodeSummerWinter(
            static_cast<std::uint16_t>(ListView2->GetCellValue(WinterColumn, row).IntValue()));
        dlg.SumDay = summer.Day, dlg.SumMonth = summer.Month, dlg.SumHour = summer.Hour;
        // The stored flag means "no change", the dialog's means the opposite, hence the inversion
        // here and again in ChangeWord.
        dlg.SumEnabled = !summer.NoChange;
        dlg.WinDay = winter.Day, dlg.WinMonth = winter.Month, dlg.WinHour = winter.Hour;
        dlg.WinEnabled = !winter.NoChange;
    }
    if (!ExecDatesDialog(dlg)) return false;
    // Taken before the line is added, when the row count is also the index the new line will have:
    // with 3 rows, indices 0 to 2, the new one becomes row 3.
    const int target = row < 0 ? ListView2->RowCount() : row;
    if (row < 0) ListView2->AddLine();
    ListView2->SetCellValue(YearColumn, target, TVariant::Integer(dlg.Year));
    ListView2->SetCellValue(SummerColumn, target,
                            TVariant::Integer(ChangeWord(dlg.SumMonth, dlg.SumDay, dlg.SumHour, dlg.SumEnabled)));
    ListView2->SetCellValue(WinterColumn, target,
                            TVariant::Integer(ChangeWord(dlg.WinMonth, dlg.WinDay, dlg.WinHour, dlg.WinEnabled)));
    return true;
}

void TPage2Setup::AddBtn2Click() {
    if (ListView2->ItemIndex() < 0) return;
    if (!EditDates(-1)) return;
    // The new line is the last one; selecting it lets the user edit or delete it at once.
    ListView2->SetItemIndex(ListView2->RowCount() - 1);
    DatesEdited();
}

void TPage2Setup::ListView2DblClick() {
    const int row = ListView2->ItemIndex();
    // A double click can come while no row is selected, and the cells of such a row must not be
    // read.
    if (row < 0 || row >= ListView2->RowCount()) return;
    if (EditDates(row)) DatesEdited();
}

void TPage2Setup::DelBtn2Click() {
    const int row = ListView2->ItemIndex();
    if (row < 0 || row >= ListView2->RowCount()) return;
    ListView2->DeleteLine(row);
    // The index is read again because the deletion may have left it behind the end. After deleting
    // row 2 of 3, two rows remain and row 1 is selected; after deleting the only row the value
    // becomes -1, which means no selection.
    const int index = ListView2->ItemIndex();
    if (index < 0 || index >= ListView2->RowCount()) ListView2->SetItemIndex(ListView2->RowCount() - 1);
    ListView2->Update();
    DatesEdited();
}

// Reads the rows in list order with the change words still encoded, for the write operation as
// well as for the records.
std::vector<SummerWinterRow> TPage2Setup::ListRows() const {
    std::vector<SummerWinterRow> rows;
    for (int r = 0; r < ListView2->RowCount(); ++r)
        rows.push_back({static_cast<int>(ListView2->GetCellValue(YearColumn, r).IntValue()),
                        static_cast<Word>(ListView2->GetCellValue(SummerColumn, r).IntValue()),
                        static_cast<Word>(ListView2->GetCellValue(WinterColumn, r).IntValue())});
    return rows;
}

// Carries the edited list into the records. UpdatePage refills the list from there, so without
// this step any later redraw would drop the edits. Nothing is sent to the meter here.
void TPage2Setup::DatesEdited() {
    TSetupData& d = S.Records->SetupData;
    d.SWDates = SummerWinterTable(ListRows());
    d.Valid4 = true;
    UpdateDelButton();
}

void TPage2Setup::UpdateDelButton() {
    DelBtn2->setEnabled(ListView2->RowCount() > 0 && ListView2->ItemIndex() >= 0);
}

// Redraws from the records and so replaces whatever was typed in the limit and system number
// fields. The relay boxes keep their state, as they are not touched here.
void TPage2Setup::UpdatePage() {
    const Page2View v = UpdatePage2View(S.Records->SetupData);
    Edit2_2->setText(QString::fromStdString(v.SystemNumber));
    // Passwords are emptied on each redraw, both the entry and its repetition; ShowTemplate has to
    // save them first for this reason.
    for (QLineEdit* edit : {Edit2_17, Edit2_18, Edit2_19, Edit2_20}) edit->clear();
    // The order is power, energy, tariff, duration and must match the order of Limits in the view.
    QLineEdit* limits[4] = {Edit2_8, Edit2_9, Edit2_10, Edit2_11};
    for (int i = 0; i < 4; ++i) limits[i]->setText(QString::fromStdString(v.Limits[i]));
    // A negative index means there is no speed to show, and the user's current choice then stays.
    if (v.SpeedIndex >= 0) Combo2_1->setCurrentIndex(v.SpeedIndex);

    // The rows are replaced between BeginUpdate and EndUpdate as one change. The cells of a row
    // are put into the buffer first, and AddLine then appends the line.
    ListView2->BeginUpdate();
    ListView2->Clear();
    for (const SummerWinterRow& row : v.Dates) {
        ListView2->SetBufferCell(YearColumn, TVariant::Integer(row.Year));
        ListView2->SetBufferCell(SummerColumn, TVariant::Integer(row.Summer));
        ListView2->SetBufferCell(WinterColumn, TVariant::Integer(row.Winter));
        ListView2->AddLine();
    }
    ListView2->EndUpdate();
    // An empty list gets no selection, since row 0 would not exist.
    if (!v.Dates.empty()) ListView2->SetItemIndex(0);
    ListView2->Update();
    UpdateDelButton();
}

// Collects the fields exactly as they stand, without checking numbers or comparing passwords. The
// repetition fields are left out, because ShowTemplate fills them from the same password. The
// speed index is -1 when nothing is chosen.
TemplatePrimary TPage2Setup::TemplateValues() const {
    TemplatePrimary p;
    for (int i = 0; i < RelayModeBoxes::Count; ++i) p.RelayModes[static_cast<std::size_t>(i)] = CB2[i]->isChecked();
    p.LimPwr = Edit2_8->text().toStdString();
    p.LimEng = Edit2_9->text().toStdString();
    p.FineTarif = Edit2_10->text().toStdString();
    p.TimeOff = Edit2_11->text().toStdString();
    p.SpeedIndex = Combo2_1->currentIndex();
    p.Pass1 = Edit2_17->text().toStdString();
    p.Pass2 = Edit2_19->text().toStdString();
    p.SystemNumber = Edit2_2->text().toStdString();
    return p;
}

// Shows a loaded template. Limits, speed and system number come through UpdatePage, so they must
// already be in the records when this is called.
void TPage2Setup::ShowTemplate(const LoadedPrimaryFields& fields) {
    // Saved before UpdatePage, which clears all four fields.
    const QString kept[4] = {Edit2_17->text(), Edit2_18->text(), Edit2_19->text(), Edit2_20->text()};
    UpdatePage();
    auto put = [](const std::optional<std::string>& loaded, QLineEdit* password, QLineEdit* check,
                  const QString& keptPassword, const QString& keptCheck) {
        // A loaded password fills both fields, so the repetition matches without retyping. When
        // the template has none, both typed texts return. A loaded but empty password still counts
        // as loaded and empties the two fields.
        password->setText(loaded ? QString::fromStdString(*loaded) : keptPassword);
        check->setText(loaded ? QString::fromStdString(*loaded) : keptCheck);
    };
    put(fields.Pass1, Edit2_17, Edit2_18, kept[0], kept[1]);
    put(fields.Pass2, Edit2_19, Edit2_20, kept[2], kept[3]);
    // The states are taken over as loaded, and setChecked does not emit clicked, so the exclusions
    // of RelayBoxClick are not applied to them.
    for (int i = 0; i < RelayModeBoxes::Count; ++i) CB2[i]->setChecked(fields.RelayModes[static_cast<std::size_t>(i)]);
}

}  // namespace lumenor
