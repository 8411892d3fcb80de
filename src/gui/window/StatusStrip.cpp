#include "window/StatusStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <iterator>

#include "link/LineSettings.h"
#include "link/PortNames.h"

namespace lumenor {
namespace {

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
    ComCombo->setMinimumWidth(150);
    ComCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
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
    const int current = ComCombo->currentIndex();
    ComCombo->setToolTip(current > 0 ? ComCombo->itemData(current, Qt::ToolTipRole).toString() : QString());
}

void TStatusStrip::ShowRunDevice(const QString& device) {
    ComCombo->setPlaceholderText(device);
    ComCombo->setCurrentIndex(-1);
    ComCombo->setToolTip(device);
}

void TStatusStrip::ShowSpeed(int baud) {
    for (int i = 0; i < static_cast<int>(std::size(LineSpeeds)); ++i)
        if (LineSpeeds[i] == baud) SpeedCombo->setCurrentIndex(i);
}

int TStatusStrip::SpeedOfEntry(int index) {
    return index >= 0 && index < static_cast<int>(std::size(LineSpeeds)) ? LineSpeeds[index] : 0;
}

}  // namespace lumenor
