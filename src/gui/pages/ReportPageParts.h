#pragma once
// What the archive and event-log pages share: a read button above a titled list of read records.
#include <span>

#include "pages/ListViewSetup.h"

class QLayout;
class QPushButton;
class QWidget;

namespace lumenor {

// "Считать данные из счетчика", reachable by Alt and its first letter.
QPushButton* ReadFromMeterButton(const char* name, QWidget* parent);
// The list in its small grid font under its title panel, as one layout.
QLayout* TitledRecordList(const char* listName, const char* titleName, const QString& title,
                          std::span<const ListColumn> columns, QWidget* parent);

}  // namespace lumenor
