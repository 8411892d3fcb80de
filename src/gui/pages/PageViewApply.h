#pragma once
// Copies what the core computed for a page into the page's widgets, found by control name.
#include "pages/PageView.h"

class QWidget;

namespace lumenor {

void ApplyPageView(QWidget& page, const PageView& view);
// Only the check boxes: they are indicators, a click never changes their marks.
void ApplyPageChecks(QWidget& page, const PageView& view);

}  // namespace lumenor
