#pragma once
// The page "Тарифное расписание": the holiday dates with their zones, the twelve months and the
// working-day, Saturday and Sunday zones of the chosen month.
#include "pages/Page.h"

class QLabel;
class QPushButton;

namespace lumenor {

class TBeListView;

class TPage5Tariff : public TPage {
    Q_OBJECT
public:
    TPage5Tariff(Session& session, QWidget* parent = nullptr);

private:
    struct ListBlock;
    QLayout* BuildBlock(const ListBlock& block);
    QLayout* BuildMonthColumn();
    QLayout* BuildZoneColumns();
    QPushButton* Button(const char* name, const QString& caption, const QString& target);
};

}  // namespace lumenor
