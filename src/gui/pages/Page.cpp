// The page base class has signals and slots machinery of its own; this file gives it its
// meta-object (and one home for its virtual table).
#include "pages/Page.h"
