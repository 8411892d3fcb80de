#pragma once
// A paint area with two scroll bars of our own. Descendants set the bars' ranges, paint the
// client area and react to scrolling.
#include <QWidget>
#include <functional>

#include "BeScrollBar.h"

namespace lumenor {

// The settings of one of a scroll view's bars; Visible and PageSize follow from the layout.
class TInnerScrollBar {
public:
    explicit TInnerScrollBar(TBeScrollBar* bar) : FBar(bar) {}

    bool Visible() const { return FBar->isVisibleTo(FBar->parentWidget()); }
    int PageSize() const { return FBar->PageSize(); }
    int Position() const { return FBar->Position(); }
    void SetPosition(int value) { FBar->SetPosition(value); }
    int Min() const { return FBar->Min(); }
    void SetMin(int value) { FBar->SetMin(value); }
    int Max() const { return FBar->Max(); }
    void SetMax(int value) { FBar->SetMax(value); }
    int SmallChange() const { return FBar->SmallChange(); }
    void SetSmallChange(int value) { FBar->SetSmallChange(value); }
    int LargeChange() const { return FBar->LargeChange(); }
    void SetLargeChange(int value) { FBar->SetLargeChange(value); }
    int MinKnobSize() const { return FBar->MinKnobSize(); }
    void SetMinKnobSize(int value) { FBar->SetMinKnobSize(value); }
    TArrowStyle ArrowStyle() const { return FBar->ArrowStyle(); }
    void SetArrowStyle(TArrowStyle value) { FBar->SetArrowStyle(value); }
    TKnobStyle KnobStyle() const { return FBar->KnobStyle(); }
    void SetKnobStyle(TKnobStyle value) { FBar->SetKnobStyle(value); }
    TKnobType KnobType() const { return FBar->KnobType(); }
    void SetKnobType(TKnobType value) { FBar->SetKnobType(value); }

    TBeScrollBar* Bar() const { return FBar; }

private:
    TBeScrollBar* FBar;
};

enum class TBorderStyle { None, Single };

class TBeScrollView : public QWidget {
    Q_OBJECT
public:
    explicit TBeScrollView(QWidget* parent = nullptr);

    TInnerScrollBar& HorzScrollBar() { return FHorz; }
    TInnerScrollBar& VertScrollBar() { return FVert; }
    const TInnerScrollBar& HorzScrollBar() const { return FHorz; }
    const TInnerScrollBar& VertScrollBar() const { return FVert; }

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);

    // The part of the control inside the border and the shown bars.
    QRect ClientArea() const;

    std::function<void()> OnChange;
    std::function<void()> OnDblClick;

protected:
    // Shows the bars that the ranges need, places them and sets their page sizes. The vertical
    // page is a whole number of small changes, so that its end position is one too.
    void LayoutScrollBars();
    virtual void PaintClient(QPainter& painter, const QRect& area);
    // A bar's position changed.
    virtual void Scrolled() { update(); }
    // The client area changed size.
    virtual void Resized() { LayoutScrollBars(); }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect Inner() const;  // inside the border

    TBeScrollBar* FHorzBar;
    TBeScrollBar* FVertBar;
    TInnerScrollBar FHorz;
    TInnerScrollBar FVert;
    TBorderStyle FBorderStyle = TBorderStyle::Single;
    int FWheelDelta = 0;
};

}  // namespace lumenor
