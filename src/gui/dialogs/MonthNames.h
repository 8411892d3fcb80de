#pragma once
// The month names and the years of the drop-down lists that choose a month.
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

// The years the lists offer, as texts.
inline constexpr int FirstListYear = 2012, LastListYear = 2030;
inline QStringList YearNames() {
    QStringList years;
    for (int y = FirstListYear; y <= LastListYear; ++y) years << QString::number(y);
    return years;
}

}  // namespace lumenor
