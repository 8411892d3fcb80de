#pragma once
// The month names of the drop-down lists, January first.
#include <QStringList>

#include "base/MonthNames.h"

namespace lumenor {

inline QStringList MonthNames() {
    QStringList names;
    for (int month = 1; month <= 12; ++month) {
        const std::string_view name = MonthName(month);
        names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    return names;
}

}  // namespace lumenor
