#include "window/StatusStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <iterator>

#include "link/LineSettings.h"
#include "link/PortNames.h"

namespace lumenor {
namespace {

// The port list's width: its entries need the least; a device or channel shown instead gets the
// room its text needs, up to the most the strip can spare beside the speed and the access level.
constexpr int ListWidth = 150;
constexpr int MostListWidth = 360;
constexpr int ListFrameWidth = 40;  // the frame and the drop-down arrow around the text

// The caption also becomes the accessible name of the control, so both read the same.
QLabel* CaptionFor(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(caption);
    return label;
}

QLabel* StripPanel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setMinimumHeight(22);
    return label;
}

}  // namespace

// The callback runs before the list opens, so hints it refreshes are already in place when the
// entries appear.
void TPortCombo::showPopup() {
    if (OnPopup) OnPopup();
    QComboBox::showPopup();
}

TStatusStrip::TStatusStrip(QWidget* parent)
    : QFrame(parent),
      ComCombo(new TPortCombo(this)),
      SpeedCombo(new QComboBox(this)),
      AccessLabel(StripPanel("AccessLabel", this)),
      MessageLabel(StripPanel("MessageLabel", this)) {
    setObjectName("StatusStrip");
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    ComCombo->setObjectName("ComCombo");
    SpeedCombo->setObjectName("SpeedCombo");
    ComCombo->addItem(QStringLiteral("Нет"));
    for (int n = 1; n < PortEntries; ++n) ComCombo->addItem(QStringLiteral("COM%1").arg(n));
    ComCombo->setMaxVisibleItems(PortEntries);
    ComCombo->setMinimumWidth(ListWidth);
    ComCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(ComCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        ComCombo->setAccessibleDescription({});
        ComCombo->setMinimumWidth(ListWidth);
        ComCombo->setPalette(QPalette());
    });
    for (int baud : LineSpeeds) SpeedCombo->addItem(QStringLiteral("%1 бит/с").arg(baud));
    SpeedCombo->setCurrentIndex(2);
    AccessLabel->setMinimumWidth(170);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 1, 6, 1);
    layout->setSpacing(6);
    layout->addWidget(CaptionFor(QStringLiteral("Порт"), ComCombo, this));
    layout->addWidget(ComCombo);
    layout->addSpacing(8);
    layout->addWidget(CaptionFor(QStringLiteral("Скорость"), SpeedCombo, this));
    layout->addWidget(SpeedCombo);
    layout->addSpacing(8);
    layout->addWidget(AccessLabel);
    layout->addWidget(MessageLabel, 1);
    AccessLabel->setAccessibleName(QStringLiteral("Уровень доступа"));
    MessageLabel->setAccessibleName(QStringLiteral("Сообщение"));
}

void TStatusStrip::RefreshPortHints(const std::map<int, std::string>& ports) {
    for (int n = 1; n < PortEntries; ++n)
        ComCombo->setItemData(n, QString::fromStdString(PortHint(n, ports)), Qt::ToolTipRole);
    // A device or channel shown without an entry keeps its own hint.
    const int current = ComCombo->currentIndex();
    if (current >= 0)
        ComCombo->setToolTip(current > 0 ? ComCombo->itemData(current, Qt::ToolTipRole).toString() : QString());
}

void TStatusStrip::ShowRunDevice(const QString& device) { ShowChannel(device, {}); }

void TStatusStrip::ShowChannel(const QString& text, const QString& kind) {
    const QString hint = kind.isEmpty() ? text : kind + QStringLiteral(": ") + text;
    ComCombo->setPlaceholderText(text);
    ComCombo->setCurrentIndex(-1);
    const int needed = ComCombo->fontMetrics().horizontalAdvance(text) + ListFrameWidth;
    ComCombo->setMinimumWidth(std::clamp(needed, ListWidth, MostListWidth));
    ComCombo->setToolTip(hint);
    // The list's value is empty without an entry: the description says what is in use.
    ComCombo->setAccessibleDescription(hint);
    // A channel is the line in use, drawn as an entry would be rather than as a grey hint.
    QPalette palette;
    if (!kind.isEmpty()) {
        palette = ComCombo->palette();
        palette.setColor(QPalette::PlaceholderText, palette.color(QPalette::ButtonText));
    }
    ComCombo->setPalette(palette);
}

void TStatusStrip::ShowSpeed(int baud) {
    for (int i = 0; i < static_cast<int>(std::size(LineSpeeds)); ++i)
        if (LineSpeeds[i] == baud) SpeedCombo->setCurrentIndex(i);
}

int TStatusStrip::SpeedOfEntry(int index) {
    return index >= 0 && index < static_cast<int>(std::size(LineSpeeds)) ? LineSpeeds[index] : 0;
}

}  // namespace lumenor
