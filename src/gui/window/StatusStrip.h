#pragma once
// The strip at the window's foot: the port and speed lists, the access level and the message of
// the running step.
#include <QComboBox>
#include <QFrame>
#include <functional>
#include <map>
#include <string>

class QLabel;

namespace lumenor {

// The port list: its entries stay "Нет", "COM1" … "COM10"; the device behind each entry is named
// in its hint, looked up again each time the list opens (adapters come and go).
class TPortCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> OnPopup;

    void showPopup() override;
};

class TStatusStrip : public QFrame {
    Q_OBJECT
public:
    static constexpr int PortEntries = 11;

    explicit TStatusStrip(QWidget* parent = nullptr);

    // Hints of the numbered entries from the devices they open now.
    void RefreshPortHints(const std::map<int, std::string>& ports);
    // A device chosen for this run by path: the list shows it without an entry of its own.
    void ShowRunDevice(const QString& device);
    // A channel other than the serial port ("tcp://…"), the same way; its hint (and what a
    // screen reader says of the list) names the kind before it.
    void ShowChannel(const QString& text, const QString& kind);
    // Shows the program's speed in bit/s; one the list does not hold leaves it as it is.
    void ShowSpeed(int baud);
    // The speed of the list's entry, 0 for none.
    static int SpeedOfEntry(int index);

    TPortCombo* ComCombo;
    QComboBox* SpeedCombo;
    QLabel* AccessLabel;
    QLabel* MessageLabel;
};

}  // namespace lumenor
