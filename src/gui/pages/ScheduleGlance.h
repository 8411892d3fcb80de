#pragma once
// The day's tariffs at a glance: one 24-hour strip per day type, each half hour in its tariff's
// colour, with the hours below and a legend of the colours.
#include <QWidget>
#include <vector>

#include "tariff/DayStrips.h"

namespace lumenor {

class TScheduleGlance : public QWidget {
    Q_OBJECT
public:
    explicit TScheduleGlance(QWidget* parent = nullptr);

    // Repaints only when the strips differ from those shown.
    void SetStrips(std::vector<DayStrip> strips);
    const std::vector<DayStrip>& Strips() const { return strips_; }
    // The colour of tariff 1 … 8.
    static QColor TariffColour(int tariff);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int LabelWidth() const;
    QRect StripArea(int row) const;
    void PaintStrip(QPainter& p, const QRect& area, const TariffSlots& halfHours) const;
    void PaintHours(QPainter& p, int top) const;
    void PaintLegend(QPainter& p, int top) const;

    std::vector<DayStrip> strips_;
};

}  // namespace lumenor
