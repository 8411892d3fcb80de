#pragma once
// The page tabs in two lines: eight Russian captions do not fit the fixed window in one row, and
// a tab bar that scrolls would hide pages from view.
#include <QTabBar>
#include <QTabWidget>

namespace lumenor {

class TPageTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TPageTabBar(QWidget* parent = nullptr);

    // The caption broken at the blank nearest its middle.
    static QString TwoLines(const QString& caption);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent* event) override;
    void tabInserted(int index) override;
};

// The page control with those tabs.
class TPageControl : public QTabWidget {
public:
    explicit TPageControl(QWidget* parent = nullptr) : QTabWidget(parent) { setTabBar(new TPageTabBar(this)); }
};

}  // namespace lumenor
