#pragma once
// The page "Журнал событий": the meter's events of one type over a period back from now.
#include "pages/Page.h"

namespace lumenor {

class TPage7Events : public TPage {
    Q_OBJECT
public:
    TPage7Events(Session& session, QWidget* parent = nullptr);
};

}  // namespace lumenor
