#include "dialogs/ChannelDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/UserInterface.h"
#include "dialogs/DialogParts.h"
#include "pages/LineEditField.h"

namespace lumenor {
namespace {

constexpr int ModemPorts = 10;  // COM1 … COM10, as in the status strip's list
constexpr int HostWidth = 240;
constexpr int NumberWidth = 90;
constexpr int MostTextLength = 255;

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// What a kind's page says under its fields: where the line's speed comes from.
const char* PageNote(ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Serial: return "Порт и скорость выбираются в строке состояния окна.";
        case ChannelKind::Rfc2217: return "Шлюз переключается на скорость из строки состояния окна.";
        case ChannelKind::Dial: return "Порт модема работает на скорости из строки состояния окна.";
        case ChannelKind::Tcp:
        case ChannelKind::Listen: break;
    }
    return nullptr;
}

// One width for the captions of every page, so the fields stay in place as the kind changes.
void AlignCaptions(QWidget& pages) {
    int widest = 0;
    const QList<QLabel*> labels = pages.findChildren<QLabel*>();
    for (const QLabel* label : labels)
        if (label->buddy()) widest = std::max(widest, label->sizeHint().width());
    for (QLabel* label : labels)
        if (label->buddy()) label->setMinimumWidth(widest);
}

QLabel* NoteLabel(const char* text, QWidget* parent) {
    auto* note = new QLabel(QString::fromUtf8(text), parent);
    note->setWordWrap(true);
    return note;
}

bool WideField(ChannelField field) {
    return field == ChannelField::Host || field == ChannelField::Number || field == ChannelField::Init;
}

// A caption with its colon; the control speaks the caption itself.
QLabel* FieldCaption(const QString& caption, QWidget* buddy, QWidget* parent) {
    QLabel* label = BuddyCaption(caption + QStringLiteral(":"), buddy, parent);
    buddy->setAccessibleName(caption);
    return label;
}

}  // namespace

TChannelDlg::TChannelDlg(UserInterface& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    setObjectName("ChannelDlg");
    setWindowTitle(QStringLiteral("Канал связи"));
    setWindowModality(Qt::WindowModal);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName("ChannelPages");
    QWidget* kinds = BuildKinds();
    for (const ChannelKindInfo& info : ChannelKinds()) pages_->addWidget(BuildPage(info.Kind));
    AlignCaptions(*pages_);

    auto* fields = new QGroupBox(QStringLiteral("Параметры"), this);
    fields->setObjectName("ChannelFields");
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->addWidget(pages_);
    fieldsLayout->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(kinds);
    top->addWidget(fields, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(BuildButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KindButton(ChannelKind::Serial)->setChecked(true);
}

QLayout* TChannelDlg::BuildButtons() {
    OkBtn = DialogButton("OkBtn", QStringLiteral("Ввод"), this);
    OkBtn->setDefault(true);
    CancelBtn = DialogButton("CancelBtn", QStringLiteral("Отмена"), this);
    connect(OkBtn, &QPushButton::clicked, this, &TChannelDlg::OkClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(OkBtn);
    row->addWidget(CancelBtn);
    return row;
}

QWidget* TChannelDlg::BuildKinds() {
    auto* group = new QGroupBox(QStringLiteral("Канал связи"), this);
    group->setObjectName("ChannelKinds");
    auto* buttons = new QButtonGroup(group);
    auto* layout = new QVBoxLayout(group);
    int index = 0;
    for (const ChannelKindInfo& info : ChannelKinds()) {
        const QString caption = QString::fromUtf8(info.Caption);
        auto* button = new QRadioButton(caption, group);
        button->setObjectName(QString::fromUtf8(info.Key) + QStringLiteral("Radio"));
        button->setAccessibleName(caption);
        buttons->addButton(button, index++);
        layout->addWidget(button);
        kinds_[info.Kind] = button;
    }
    layout->addStretch(1);
    connect(buttons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) pages_->setCurrentIndex(id);
    });
    return group;
}

QWidget* TChannelDlg::BuildPage(ChannelKind kind) {
    auto* page = new QWidget(pages_);
    const QString key = QString::fromUtf8(InfoOf(kind).Key);
    page->setObjectName(key + QStringLiteral("Page"));
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    if (kind == ChannelKind::Dial) {
        ModemPortCombo = NamedCombo("dialPortCombo", page, ModemPorts);
        for (int n = 1; n <= ModemPorts; ++n) ModemPortCombo->addItem(QStringLiteral("COM%1").arg(n));
        form->addRow(FieldCaption(QStringLiteral("Порт модема"), ModemPortCombo, page), ModemPortCombo);
    }
    for (const ChannelFieldInfo& info : FieldsOf(kind)) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(key + QString::fromUtf8(FieldKey(info.Field)) + QStringLiteral("Edit"));
        edit->setPlaceholderText(Utf8(info.Hint));
        edit->setMaxLength(MostTextLength);
        edit->setFixedWidth(WideField(info.Field) ? HostWidth : NumberWidth);
        edits_[{kind, info.Field}] = edit;
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        if (!info.Unit.empty()) row->addWidget(new QLabel(Utf8(info.Unit), page));
        row->addStretch(1);
        form->addRow(FieldCaption(Utf8(info.Caption), edit, page), row);
    }
    if (const char* note = PageNote(kind)) form->addRow(NoteLabel(note, page));
    return page;
}

void TChannelDlg::Prepare(const LineSettings& line) {
    const ChannelTexts texts = ChannelTextsOf(line);
    KindButton(texts.Kind)->setChecked(true);
    for (const ChannelFieldInfo& info : FieldsOf(texts.Kind))
        FieldEdit(texts.Kind, info.Field)->setText(Utf8(texts.Of(info.Field)));
    if (line.ComPort >= 1 && line.ComPort <= ModemPorts) ModemPortCombo->setCurrentIndex(line.ComPort - 1);
    KindButton(texts.Kind)->setFocus();
}

ChannelKind TChannelDlg::Kind() const {
    for (const auto& [kind, button] : kinds_)
        if (button->isChecked()) return kind;
    return ChannelKind::Serial;
}

ChannelTexts TChannelDlg::Texts() const {
    ChannelTexts texts;
    texts.Kind = Kind();
    for (const ChannelFieldInfo& info : FieldsOf(texts.Kind))
        texts.Of(info.Field) = FieldEdit(texts.Kind, info.Field)->text().toStdString();
    return texts;
}

int TChannelDlg::ModemPort() const { return ModemPortCombo->currentIndex() + 1; }

QLineEdit* TChannelDlg::FieldEdit(ChannelKind kind, ChannelField field) const {
    const auto found = edits_.find({kind, field});
    return found == edits_.end() ? nullptr : found->second;
}

void TChannelDlg::OkClick() {
    const ChannelTexts texts = Texts();
    auto checked = CheckChannel(texts);
    if (const auto* refusal = std::get_if<ChannelRefusal>(&checked)) {
        LineEditField(FieldEdit(texts.Kind, refusal->Field)).SetFocus();
        ui_.ShowError(refusal->Message);
        return;
    }
    chosen_ = std::get<ChannelLine>(std::move(checked));
    accept();
}

}  // namespace lumenor
