/*
 * Implements a self-painted scroll bar with two arrow buttons, a track and a knob. Painting, hit
 * testing and dragging all take their measures from Layout, which derives them afresh from the
 * range, page size and position, so the picture and the mouse handling agree. A press is sorted
 * into a part by PartAt; arrows and track then step at once and repeat by timer, while the knob
 * follows the pointer. These movements end in SetPosition, which limits the value, repaints and
 * fires OnChange.
 */
#include "BeScrollBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace lumenor {
namespace {

constexpr int RepeatMs = 10;
// Step runs once on the press; the next 10 ticks are only counted and the 11th steps again, about
// 110 ms later. From then on each 10 ms tick is a step.
constexpr int RepeatDelayTicks = 10;
const QColor TrackColor(232, 232, 232);
const QColor ButtonFace(240, 240, 240);
const QColor ButtonShadow(160, 160, 160);
const QColor KnobColor(205, 205, 205);
const QColor ArrowColor(80, 80, 80);

}  // namespace

TBeScrollBar::TBeScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), FOrientation(orientation) {
    // A click on the bar leaves the keyboard focus where it was. The table, for one, paints its
    // highlighted rows grey once it loses the focus.
    setFocusPolicy(Qt::NoFocus);
}

QSize TBeScrollBar::sizeHint() const {
    return FOrientation == Qt::Horizontal ? QSize(100, Thickness) : QSize(Thickness, 100);
}

void TBeScrollBar::SetMin(int value) {
    FMin = value;
    Reapply();
    update();
}

void TBeScrollBar::SetMax(int value) {
    FMax = value;
    Reapply();
    update();
}

void TBeScrollBar::SetPageSize(int value) {
    // A negative page would let SetPosition go beyond FMax, since the highest position is FMax -
    // FPageSize.
    FPageSize = std::max(0, value);
    Reapply();
    update();
}

void TBeScrollBar::SetSmallChange(int value) {
    // SetPosition divides by this value, so it must not be 0.
    FSmallChange = std::max(1, value);
    Reapply();
}

// At least 1, so that a click on the track heads towards the pointer. Only Step uses the value,
// hence no repaint.
void TBeScrollBar::SetLargeChange(int value) { FLargeChange = std::max(1, value); }

void TBeScrollBar::SetMinKnobSize(int value) {
    FMinKnobSize = std::max(4, value);
    update();
}

void TBeScrollBar::SetArrowStyle(TArrowStyle value) {
    FArrowStyle = value;
    update();
}

void TBeScrollBar::SetKnobStyle(TKnobStyle value) {
    FKnobStyle = value;
    update();
}

void TBeScrollBar::SetKnobType(TKnobType value) {
    FKnobType = value;
    update();
}

void TBeScrollBar::SetPosition(int value) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    value = std::clamp(value, FMin, std::max(FMin, FMax));
    // Rounds up to a multiple of FSmallChange, counted from 0 and not from FMin: with a step of 5,
    // 12 becomes 15. Adding FSmallChange before the second remainder makes this work below zero
    // too, where -3 becomes 0.
    const int rest = ((value % FSmallChange) + FSmallChange) % FSmallChange;
    if (rest != 0) value += FSmallChange - rest;
    // Comes after the rounding, so the end can be reached even off the step grid: a range of 0 to
    // 100 with a page of 33 ends at 67. If the page exceeds the range, FMin wins.
    value = std::max(FMin, std::min(value, FMax - FPageSize));
    // OnChange fires only for a real change, so a handler that sets the same position again does
    // not loop.
    if (value == FPosition) return;
    FPosition = value;
    update();
    if (OnChange) OnChange();
}

int TBeScrollBar::Length() const { return FOrientation == Qt::Horizontal ? width() : height(); }

int TBeScrollBar::Along(const QPoint& p) const { return FOrientation == Qt::Horizontal ? p.x() : p.y(); }

QRect TBeScrollBar::Span(int start, int length) const {
    return FOrientation == Qt::Horizontal ? QRect(start, 0, length, height()) : QRect(0, start, width(), length);
}

// Example: a track of 160, a range of 0 to 100, a page of 20 and a minimum knob below 32 give a
// knob of 160 * 20 / 100 = 32. At position 40 of the 80 scrollable, it starts 128 * 40 / 80 = 64
// pixels into the track.
TBeScrollBar::Geometry TBeScrollBar::Layout() const {
    Geometry g;
    // On a bar too short for two full arrows they share its length, leaving almost no track.
    const int arrow = std::min(Thickness, Length() / 2);
    g.trackStart = arrow;
    g.trackLength = std::max(0, Length() - 2 * arrow);
    const int range = FMax - FMin;
    const int scrollable = FMax - FPageSize - FMin;
    // With nothing to scroll the knob keeps the whole track, so PartAt reports Knob there and a
    // press does not step.
    g.knobLength = g.trackLength;
    if (range > 0 && scrollable > 0) {
        const auto share = static_cast<long long>(g.trackLength) * FPageSize / range;
        g.knobLength = std::min(g.trackLength, std::max(FMinKnobSize, static_cast<int>(share)));
    }
    g.knobStart = g.trackStart;
    if (scrollable > 0)
        g.knobStart += static_cast<int>(static_cast<long long>(g.trackLength - g.knobLength) *
                                        (FPosition - FMin) / scrollable);
    return g;
}

TBeScrollBar::Part TBeScrollBar::PartAt(const QPoint& p) const {
    const Geometry g = Layout();
    const int a = Along(p);
    if (a < g.trackStart) return Part::LessArrow;
    if (a >= g.trackStart + g.trackLength) return Part::MoreArrow;
    if (a < g.knobStart) return Part::LessTrack;
    if (a >= g.knobStart + g.knobLength) return Part::MoreTrack;
    return Part::Knob;
}

// Called for the press and for each later repeat. The layout is read anew because the previous
// step may have moved the knob.
void TBeScrollBar::Step(Part part) {
    const Geometry g = Layout();
    const int a = Along(FPointer);
    switch (part) {
        case Part::LessArrow: SetPosition(FPosition - FSmallChange); break;
        case Part::MoreArrow: SetPosition(FPosition + FSmallChange); break;
        // The track repeats only until the knob reaches the pointer.
        case Part::LessTrack:
            if (a < g.knobStart) SetPosition(FPosition - FLargeChange);
            break;
        case Part::MoreTrack:
            if (a >= g.knobStart + g.knobLength) SetPosition(FPosition + FLargeChange);
            break;
        default: break;
    }
}

void TBeScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    FPointer = event->position().toPoint();
    FPressed = PartAt(FPointer);
    if (FPressed == Part::Knob) {
        // Remembers where the knob was gripped; without it the knob's start would jump to the
        // pointer on the first move.
        FDragOffset = Along(FPointer) - Layout().knobStart;
        return;
    }
    Step(FPressed);
    FTicks = 0;
    FRepeat.start(RepeatMs, this);
}

void TBeScrollBar::mouseMoveEvent(QMouseEvent* event) {
    // Stored for the other parts as well, since a repeating track step compares the knob with the
    // latest pointer place.
    FPointer = event->position().toPoint();
    if (FPressed != Part::Knob) return;
    const Geometry g = Layout();
    const int free = g.trackLength - g.knobLength;
    const int scrollable = FMax - FPageSize - FMin;
    if (free <= 0 || scrollable <= 0) return;
    const int knobStart = std::clamp(Along(FPointer) - FDragOffset, g.trackStart, g.trackStart + free);
    const auto offset = static_cast<long long>(knobStart - g.trackStart) * scrollable;
    // Inverts the knob placement in Layout; adding half of free rounds to the nearest value. With
    // 128 free pixels and 80 scrollable, an offset of 65 pixels is 40.6 and gives 41.
    SetPosition(FMin + static_cast<int>((offset + free / 2) / free));
}

void TBeScrollBar::mouseReleaseEvent(QMouseEvent*) {
    FRepeat.stop();
    FPressed = Part::None;
}

void TBeScrollBar::timerEvent(QTimerEvent* event) {
    if (event->timerId() != FRepeat.timerId()) return QWidget::timerEvent(event);
    if (++FTicks > RepeatDelayTicks) Step(FPressed);
}

void TBeScrollBar::PaintArrow(QPainter& p, const QRect& r, bool towardsLess) const {
    p.fillRect(r, ButtonFace);
    p.setPen(ButtonShadow);
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one pixel pen reaches one pixel beyond the rectangle's width and
    // height, so it is shrunk to stay inside.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QPointF c = QRectF(r).center();
    const qreal s = std::min(r.width(), r.height()) / 4.0;
    // Points of a "<" pointing towards less, turned for a vertical bar.
    const qreal dir = towardsLess ? -1 : 1;
    // Takes offsets along and across the bar, so one set of points serves both orientations.
    auto at = [&](qreal along, qreal across) {
        return FOrientation == Qt::Horizontal ? QPointF(c.x() + along, c.y() + across)
                                              : QPointF(c.x() + across, c.y() + along);
    };
    const QPointF tip = at(dir * s, 0), a = at(-dir * s, -s * 1.5), b = at(-dir * s, s * 1.5);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (FArrowStyle == TArrowStyle::Triangle) {
        p.setPen(Qt::NoPen);
        p.setBrush(ArrowColor);
        p.drawPolygon(QPolygonF({tip, a, b}));
    } else {
        p.setPen(QPen(ArrowColor, 2));
        p.drawPolyline(QPolygonF({a, tip, b}));
    }
    // The same painter goes on to draw the knob, whose straight edges should stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
}

void TBeScrollBar::PaintKnob(QPainter& p, const QRect& r) const {
    p.fillRect(r, KnobColor);
    if (FKnobStyle == TKnobStyle::Raised) {
        p.setPen(Qt::white);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(ButtonShadow);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (FKnobType == TKnobType::Grip && r.width() > 10 && r.height() > 10) {
        const QPoint c = r.center();
        p.setPen(ButtonShadow);
        for (int i = -3; i <= 3; i += 3) {
            if (FOrientation == Qt::Horizontal) p.drawLine(c.x() + i, c.y() - 3, c.x() + i, c.y() + 3);
            else p.drawLine(c.x() - 3, c.y() + i, c.x() + 3, c.y() + i);
        }
    }
}

void TBeScrollBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Geometry g = Layout();
    p.fillRect(rect(), TrackColor);
    PaintArrow(p, Span(0, g.trackStart), true);
    PaintArrow(p, Span(g.trackStart + g.trackLength, Length() - g.trackStart - g.trackLength), false);
    // Same condition as scrollable > 0 in Layout: a knob filling the whole track is not drawn, nor
    // is one on a disabled bar.
    if (isEnabled() && FMax - FPageSize > FMin) PaintKnob(p, Span(g.knobStart, g.knobLength));
}

}  // namespace lumenor
