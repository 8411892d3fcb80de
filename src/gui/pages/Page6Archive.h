#pragma once
// The page "Архивные данные": the month-end readings and the half-hour slices of a chosen day,
// and below the list the slices again as a bar chart of the load.
#include <vector>

#include "pages/ArchivePage.h"
#include "pages/Page.h"

class QPushButton;

namespace lumenor {

class TBeDateTime;
class TBeListView;
class TLoadChart;

class TPage6Archive : public TPage {
    Q_OBJECT
public:
    TPage6Archive(Session& session, QWidget* parent = nullptr);

    void UpdatePage() override;  // UpdatePage6
    void ReadBtn6Click();

    QPushButton* ReadBtn6;
    TBeDateTime* Date6;
    TBeListView* ListView6;
    TLoadChart* LoadChart6;

private:
    QWidget* BuildChart();
    void FitValueColumns();

    std::vector<ArchiveRow> FRows;  // what the list shows, row by row
};

}  // namespace lumenor
