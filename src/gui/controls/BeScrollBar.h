#pragma once
// The program's own scroll bar: two arrow buttons, a track and a draggable knob. Positions obey
// one rule (see SetPosition) so that a vertical bar stepping by the row height stays on whole rows.
#include <QBasicTimer>
#include <QWidget>
#include <functional>

namespace lumenor {

enum class TArrowStyle { Triangle, Chevron };
enum class TKnobStyle { Flat, Raised };
enum class TKnobType { Plain, Grip };

class TBeScrollBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int Thickness = 16;

    explicit TBeScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation Orientation() const { return FOrientation; }
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int PageSize() const { return FPageSize; }
    int Position() const { return FPosition; }
    int SmallChange() const { return FSmallChange; }
    int LargeChange() const { return FLargeChange; }
    int MinKnobSize() const { return FMinKnobSize; }
    TArrowStyle ArrowStyle() const { return FArrowStyle; }
    TKnobStyle KnobStyle() const { return FKnobStyle; }
    TKnobType KnobType() const { return FKnobType; }

    void SetMin(int value);
    void SetMax(int value);
    void SetPageSize(int value);
    // Limited to Min ... Max, raised to the next multiple of SmallChange, limited to Max - PageSize.
    void SetPosition(int value);
    void SetSmallChange(int value);
    void SetLargeChange(int value);
    void SetMinKnobSize(int value);
    void SetArrowStyle(TArrowStyle value);
    void SetKnobStyle(TKnobStyle value);
    void SetKnobType(TKnobType value);

    // Called after every change of Position.
    std::function<void()> OnChange;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Part { None, LessArrow, MoreArrow, LessTrack, MoreTrack, Knob };

    struct Geometry {
        int trackStart = 0, trackLength = 0, knobStart = 0, knobLength = 0;
    };

    Geometry Layout() const;
    int Along(const QPoint& p) const;  // coordinate along the bar
    int Length() const;
    Part PartAt(const QPoint& p) const;
    QRect Span(int start, int length) const;  // a piece of the bar between two coordinates along it
    void Step(Part part);
    void Reapply() { SetPosition(FPosition); }
    void PaintArrow(QPainter& p, const QRect& r, bool towardsLess) const;
    void PaintKnob(QPainter& p, const QRect& r) const;

    Qt::Orientation FOrientation;
    int FMin = 0, FMax = 100, FPageSize = 0, FPosition = 0;
    int FSmallChange = 1, FLargeChange = 10, FMinKnobSize = 30;
    TArrowStyle FArrowStyle = TArrowStyle::Triangle;
    TKnobStyle FKnobStyle = TKnobStyle::Raised;
    TKnobType FKnobType = TKnobType::Grip;

    Part FPressed = Part::None;
    QPoint FPointer;
    int FDragOffset = 0;  // pointer minus knob start while dragging
    int FTicks = 0;
    QBasicTimer FRepeat;
};

}  // namespace lumenor
