/*
 * Builds one bar per half-hour slice, in archive order, and finds the peak by which they can be
 * scaled.
 */
#include "pages/SliceChart.h"

#include <algorithm>

namespace lumenor {
namespace {

// Marks a slice without a reading. It must be told apart from 0, which is a real half hour without
// consumption.
constexpr Word NoValue = 0xFFFF;

}  // namespace

std::vector<LoadBar> LoadChartBars(const TArchiveData& a) {
    std::vector<LoadBar> bars;
    if (!a.Valid2) return bars;
    for (int i = 0; i < a.MinCount; ++i) {
        const THalfHourValue& s = a.Mins[static_cast<std::size_t>(i)];
        LoadBar bar;
        bar.HasValue = s.Value != NoValue;
        bar.Wh = bar.HasValue ? s.Value : 0;
        // The end shows the time only, so a slice starting at 23:30 reads "23:30–00:00" under its
        // own date.
        bar.Text = FormatDateTime("dd.mm.yyyy hh:nn", s.DT) + "–" + FormatDateTime("hh:nn", s.DT + HalfHour) + ": " +
                   (bar.HasValue ? std::to_string(s.Value) + " Вт*ч" : std::string("нет данных"));
        bars.push_back(std::move(bar));
    }
    return bars;
}

Word LoadChartPeak(const std::vector<LoadBar>& bars) {
    Word peak = 0;
    for (const LoadBar& b : bars) peak = std::max(peak, b.Wh);
    return peak;
}

}  // namespace lumenor
