#pragma once
// "Текущие параметры": identification, limits, state, the summer/winter dates and the constants
// of the meter, read by "Считать данные".
#include "pages/Page.h"

class QPushButton;

namespace lumenor {

class TBeListView;

class TPage3Parameters : public TPage {
    Q_OBJECT
public:
    TPage3Parameters(Session& session, QWidget* parent = nullptr);

    void UpdatePage() override;  // UpdatePage3
    void ReadBtn3Click();

    QPushButton* ReadBtn3;
    TBeListView* ListView3;

private:
    QWidget* BuildIdentification();
    QWidget* BuildStateAndDates();
    QWidget* BuildConstants();
    void FillDates();
};

}  // namespace lumenor
