#pragma once
// The half-hour load of the slices read as a bar chart: one bar per half hour, a grey mark where
// the meter had no value; the bar under the pointer is named, with its time and value, in the
// chart's caption line and as its tooltip. The bar of the slice chosen in the list is marked too,
// so the keyboard reaches every value as well.
#include <QWidget>
#include <vector>

#include "pages/SliceChart.h"

class QLabel;

namespace lumenor {

class TLoadChart : public QWidget {
    Q_OBJECT
public:
    explicit TLoadChart(QLabel* hoverLabel, QWidget* parent = nullptr);

    void SetBars(std::vector<LoadBar> bars);
    const std::vector<LoadBar>& Bars() const { return FBars; }
    // The bar under a point of the widget, -1 when none.
    int BarAt(QPoint point) const;
    QRect BarRect(int index) const;  // the column of the bar's half hour
    int Hovered() const { return FHovered; }
    void SetSelected(int index);  // -1 for none
    int Selected() const { return FSelected; }

    QSize sizeHint() const override { return {600, 110}; }
    QSize minimumSizeHint() const override { return {200, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect Plot() const;
    void Hover(int index);
    void ShowText();

    std::vector<LoadBar> FBars;
    Word FPeak = 0;
    int FHovered = -1;
    int FSelected = -1;
    QLabel* FHoverLabel;
};

}  // namespace lumenor
