#pragma once
// The page "Архивные данные": the month-end readings and the half-hour slices of a chosen day.
#include "pages/Page.h"

namespace lumenor {

class TPage6Archive : public TPage {
    Q_OBJECT
public:
    TPage6Archive(Session& session, QWidget* parent = nullptr);
};

}  // namespace lumenor
