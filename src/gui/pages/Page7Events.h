#pragma once
// The page "Журнал событий": the meter's events of one type over a period back from now.
#include <vector>

#include "pages/EventLogPage.h"
#include "pages/Page.h"

class QComboBox;
class QPushButton;

namespace lumenor {

class TBeListView;

class TPage7Events : public TPage {
    Q_OBJECT
public:
    TPage7Events(Session& session, QWidget* parent = nullptr);

    void UpdatePage() override;  // UpdatePage8
    void ReadBtn8Click();

    QPushButton* ReadBtn8;
    QComboBox* RegCombo8;
    QComboBox* RegCombo8_1;
    TBeListView* ListView8;

private:
    void FillTypes();

    std::vector<EventRow> FRows;  // what the list shows, row by row
};

}  // namespace lumenor
