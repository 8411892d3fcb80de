// One full repaint of a 30-row page of a list view holding 100 000 rows of 12 columns, and the
// memory its cell store takes (aim: under 20 MB).
#include <malloc.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>

#include "controls/BeListView.h"
#include "OffscreenBenchMain.h"

namespace {

using namespace lumenor;

void FillArchiveLike(TBeListView& view, int rows) {
    view.AddHeaderItem("Type", "", 20, true, dtInteger);
    view.AddHeaderItem("Date", "Дата", 64, true, dtInteger);
    view.AddHeaderItem("Time", "Время", 60, true, dtDateTime);
    for (int t = 1; t <= 8; ++t) view.AddHeaderItem(QString("T%1").arg(t), QString("Т%1").arg(t), 45, true, dtDouble);
    view.AddHeaderItem("Sum", "Сумма", 50, true, dtDouble);
    view.BeginUpdate();
    for (int r = 0; r < rows; ++r) {
        view.SetBufferCell(1, TVariant::Integer(r % 3));
        view.SetBufferCell(2, TVariant::Integer(41640 + r / 48));
        view.SetBufferCell(3, TVariant::DateTime((r % 48) / 48.0));
        for (int t = 4; t <= 12; ++t) view.SetBufferCell(t, TVariant::Double(r * 0.01 + t));
        view.AddLine();
    }
    view.EndUpdate();
}

void BM_RepaintPage(benchmark::State& state) {
    TBeListView view;
    const std::size_t heapBefore = mallinfo2().uordblks;
    FillArchiveLike(view, 100000);
    const double cellStoreMb = static_cast<double>(mallinfo2().uordblks - heapBefore) / (1024.0 * 1024.0);
    view.resize(900, 100);
    view.Update();
    // Grow the view until exactly 30 rows fit under the header.
    view.resize(900, view.ActualHeaderHeight() + 30 * view.RowHeight() + 2 + TBeScrollBar::Thickness);
    view.Update();
    view.SetItemIndex(50000);
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["rows_per_page"] = view.RowsPerPage();
    state.counters["cell_store_mb"] = cellStoreMb;
}
BENCHMARK(BM_RepaintPage)->Unit(benchmark::kMicrosecond);

// Scrolling from the first to the last of 100 000 rows, a repaint at each stop: the most rows any
// repaint read through the cell callback, beside the rows a page shows.
void BM_ScrollThrough(benchmark::State& state) {
    TBeListView view;
    FillArchiveLike(view, 100000);
    view.resize(900, 500);
    view.Update();
    std::set<int> rowsRead;
    view.OnItemPaint = [&rowsRead](TItemPaintArgs& a) { rowsRead.insert(a.Row); };
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t mostRows = 0;
    for (auto _ : state) {
        for (int row = 0; row < view.RowCount(); row += 997) {
            view.SetItemIndex(row);
            rowsRead.clear();
            view.render(&target);
            mostRows = std::max(mostRows, rowsRead.size());
        }
        view.SetItemIndex(view.RowCount() - 1);
        rowsRead.clear();
        view.render(&target);
        mostRows = std::max(mostRows, rowsRead.size());
    }
    state.counters["rows_per_page"] = view.RowsPerPage();
    state.counters["most_rows_read"] = static_cast<double>(mostRows);
}
BENCHMARK(BM_ScrollThrough)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return lumenor::bench::RunOffscreenBenchmarks(argc, argv); }
