#pragma once
// The half-hour slices of ArchData as the bars of a load chart: one bar per slice, its value in
// watt-hours or none, and the text shown when the bar is pointed at.
#include <string>
#include <vector>

#include "meter/Records.h"

namespace lumenor {

inline constexpr char LoadChartCaption[] = "Нагрузка по получасам, Вт*ч";

struct LoadBar {
    bool HasValue = false;
    Word Wh = 0;
    std::string Text;  // "05.03.2013 14:30–15:00: 1234 Вт*ч" or "... : нет данных"
};

std::vector<LoadBar> LoadChartBars(const TArchiveData& a);
// The largest value among the bars, 0 when none has one.
Word LoadChartPeak(const std::vector<LoadBar>& bars);

}  // namespace lumenor
