#pragma once
// "Текущие показания": the meter's clock, registers per tariff, load, voltage, cover sensors and
// state, read by "Считать данные".
#include <vector>

#include "pages/Page.h"

class QPushButton;
class QTableWidget;

namespace lumenor {

class TPage4Readings : public TPage {
    Q_OBJECT
public:
    TPage4Readings(Session& session, QWidget* parent = nullptr);

    void UpdatePage() override;  // UpdatePage4
    void ReadBtn4Click();

    QTableWidget* StringGrid4;
    QPushButton* ReadBtn4;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* BuildGrid();
    QWidget* BuildState();
    void ShowGreyRows();

    std::vector<bool> greyRows_;  // per data row of the grid
};

}  // namespace lumenor
