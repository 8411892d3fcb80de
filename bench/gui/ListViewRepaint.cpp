// One full repaint of a 30-row page of a list view holding 100 000 rows.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "controls/BeListView.h"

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
    FillArchiveLike(view, 100000);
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
}
BENCHMARK(BM_RepaintPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
