/*
 * Draws rows of coloured half-hour slots with an hour scale and a colour legend beneath. SetStrips
 * stores the data and requests a repaint, and paintEvent then draws everything from strips_.
 * StripArea supplies the geometry for strips, hour marks and legend alike, so they stay aligned.
 * Room is reserved for four strips whatever is held, which keeps the scale and legend in place
 * when the number of strips changes.
 */
#include "pages/ScheduleGlance.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <utility>

namespace lumenor {
namespace {

constexpr int MaxStrips = 4;  // working days, Saturdays, Sundays, a holiday
constexpr int StripHeight = 14;
constexpr int StripGap = 2;
constexpr int SlotsPerDay = 48;
constexpr int HourStep = 3;
constexpr int Swatch = 10;
constexpr int FontPixels = 11;
// Room on the right for the "24" under the strips' end.
constexpr int RightRoom = 10;

// Indexed by tariff minus one, so the order here fixes which tariff gets which colour.
const std::array<QColor, 8> Colours = {
    QColor(67, 160, 71),  QColor(30, 136, 229), QColor(253, 216, 53), QColor(229, 57, 53),
    QColor(142, 36, 170), QColor(0, 172, 193),  QColor(251, 140, 0),  QColor(109, 76, 65),
};

// Dark text on the light colours, white on the dark ones.
QColor TextOn(const QColor& colour) { return colour.lightness() > 140 ? Qt::black : Qt::white; }

}  // namespace

TScheduleGlance::TScheduleGlance(QWidget* parent) : QWidget(parent) {
    setObjectName("ScheduleGlance");
    setAccessibleName(QStringLiteral("Тарифы по получасам суток"));
    QFont small = font();
    small.setPixelSize(FontPixels);
    setFont(small);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Out-of-range tariffs are clamped to keep the index valid: 0 gets the colour of tariff 1, and 9
// that of tariff 8.
QColor TScheduleGlance::TariffColour(int tariff) {
    return Colours[static_cast<std::size_t>(std::clamp(tariff, 1, 8) - 1)];
}

void TScheduleGlance::SetStrips(std::vector<DayStrip> strips) {
    // The four-iterator form also treats lists of different lengths as unequal. Only Label and
    // Slots are compared, so a change in anything else a strip might hold would not be stored.
    const bool same = std::equal(strips.begin(), strips.end(), strips_.begin(), strips_.end(),
                                 [](const DayStrip& a, const DayStrip& b) { return a.Label == b.Label && a.Slots == b.Slots; });
    if (same) return;
    strips_ = std::move(strips);
    update();
}

QSize TScheduleGlance::minimumSizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // Four strips of 14 + 2 pixels take 64, followed by two text rows for the hours and the
    // legend. The width below allows 4 pixels per half hour, 192 in all, besides the labels and
    // the right margin.
    const int height = MaxStrips * (StripHeight + StripGap) + 2 * (fm.height() + 2);
    return {LabelWidth() + SlotsPerDay * 4 + RightRoom, height};
}

QSize TScheduleGlance::sizeHint() const { return minimumSizeHint(); }

int TScheduleGlance::LabelWidth() const {
    const QFontMetrics fm = fontMetrics();
    // The widest label a strip can have, whatever is shown now.
    return std::max(fm.horizontalAdvance(QStringLiteral("Воскресенье")),
                    fm.horizontalAdvance(QStringLiteral("Праздник 00.00"))) + 8;
}

QRect TScheduleGlance::StripArea(int row) const {
    const int left = LabelWidth();
    return {left, row * (StripHeight + StripGap), width() - left - RightRoom, StripHeight};
}

void TScheduleGlance::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    // Strips beyond the fourth stay in strips_ but are not drawn, as they would run into the hour
    // scale.
    for (std::size_t i = 0; i < strips_.size() && i < MaxStrips; ++i) {
        const QRect area = StripArea(static_cast<int>(i));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, area.top(), area.left() - 6, area.height()), Qt::AlignVCenter | Qt::AlignRight,
                   QString::fromStdString(strips_[i].Label));
        PaintStrip(p, area, strips_[i].Slots);
    }
    const int hoursTop = MaxStrips * (StripHeight + StripGap);
    PaintHours(p, hoursTop);
    PaintLegend(p, hoursTop + fm.height() + 2);
}

// One rectangle per run of equal tariffs, its number written in when it fits.
void TScheduleGlance::PaintStrip(QPainter& p, const QRect& area, const TariffSlots& halfHours) const {
    // Multiplying before dividing spreads the rounding over the strip. At a width of 200, slot 3
    // starts 12 pixels in and slot 48 ends exactly at 200; dividing first would give 4 pixels per
    // slot and stop at 192.
    auto x = [&](int slot) { return area.left() + slot * area.width() / SlotsPerDay; };
    auto at = [&](int slot) { return halfHours[static_cast<std::size_t>(slot)]; };
    // There is no step in the loop header because k jumps to the end of each run. If slots 0 to 13
    // hold tariff 2 and the rest tariff 1, two rectangles are drawn, 0 to 14 and 14 to 48.
    for (int k = 0; k < SlotsPerDay;) {
        int end = k + 1;
        while (end < SlotsPerDay && at(end) == at(k)) ++end;
        const int tariff = at(k);
        // The width is the difference of two computed edges, so neighbouring runs meet without
        // gaps or overlaps.
        const QRect run(x(k), area.top(), x(end) - x(k), area.height());
        const QColor colour = TariffColour(tariff);
        p.fillRect(run, colour);
        const QString number = QString::number(tariff);
        if (run.width() >= p.fontMetrics().horizontalAdvance(number) + 4) {
            p.setPen(TextOn(colour));
            p.drawText(run, Qt::AlignCenter, number);
        }
        k = end;
    }
    p.setPen(QColor(90, 90, 90));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence the
    // reduction by one.
    p.drawRect(area.adjusted(0, 0, -1, -1));
}

void TScheduleGlance::PaintHours(QPainter& p, int top) const {
    const QRect strip = StripArea(0);
    const QFontMetrics fm = p.fontMetrics();
    p.setPen(palette().color(QPalette::WindowText));
    for (int hour = 0; hour <= 24; hour += HourStep) {
        // An hour is two slots, and the rounding is the same as in PaintStrip, so marks fall on
        // slot edges: at a width of 200, hour 6 is slot 12, 50 pixels in.
        const int x = strip.left() + hour * 2 * strip.width() / SlotsPerDay;
        p.drawLine(x, top - StripGap, x, top);
        const QString text = QString::number(hour);
        const int w = fm.horizontalAdvance(text);
        p.drawText(QRect(x - w / 2 - 1, top, w + 2, fm.height()), Qt::AlignCenter, text);
    }
}

void TScheduleGlance::PaintLegend(QPainter& p, int top) const {
    const QFontMetrics fm = p.fontMetrics();
    int x = StripArea(0).left();
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, top, x - 6, fm.height()), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Тарифы"));
    for (int tariff = 1; tariff <= 8; ++tariff) {
        const QRect swatch(x, top + (fm.height() - Swatch) / 2, Swatch, Swatch);
        p.fillRect(swatch, TariffColour(tariff));
        // The pen alternates between frame and text colour, so both must be set again for each
        // tariff.
        p.setPen(QColor(90, 90, 90));
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        x += Swatch + 3;
        const QString text = QString::fromStdString(TariffLegendText(tariff));
        p.setPen(palette().color(QPalette::WindowText));
        // Drawing at a point places the baseline there, so the ascent is added to put the top of
        // the text at top.
        p.drawText(QPoint(x, top + fm.ascent()), text);
        x += fm.horizontalAdvance(text) + 10;
    }
}

}  // namespace lumenor
