// The page base class has signals and slots machinery of its own; this file gives it its
// meta-object (and one home for its virtual table).
#include "pages/Page.h"

#include "pages/Guarded.h"

namespace lumenor {

void TPage::OnMeter(const std::function<void()>& operation) { GuardedOnMeter(S, Addressing, operation); }

}  // namespace lumenor
