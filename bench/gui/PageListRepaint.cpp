// One full repaint of the archive page's list holding 100 half-hour slices and of the event page's
// list holding 500 entries, each through the page's own cell texts. Aim: under 5 ms a repaint.
#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "../core/BenchQuietUi.h"
#include "controls/BeListView.h"
#include "meter/Encodings.h"
#include "pages/Page6Archive.h"
#include "pages/Page7Events.h"
#include "OffscreenBenchMain.h"

namespace {

using namespace lumenor;

struct PageRig {
    PageRig() {
        const std::string folder = std::filesystem::temp_directory_path().string() + "/";
        ProgramFiles files;
        files.MainPath = folder;
        files.MainName = "lumenor-bench";
        files.IniName = folder + "lumenor-bench.ini";
        files.LogName = "/dev/null";
        session = std::make_unique<Session>(ui, files);
    }
    bench::QuietUi ui;
    std::unique_ptr<Session> session;
};

// The list is taken out of its page, whose layout would otherwise give it the unshown page's
// size; its cell texts still come from the page.
void Repaint(benchmark::State& state, TBeListView& view) {
    view.setParent(nullptr);
    const std::unique_ptr<TBeListView> owned(&view);
    view.resize(900, 500);
    view.Update();
    view.SetItemIndex(view.RowCount() / 2);
    // The page's own cell texts stay in place; the count shows how much each repaint drew.
    std::int64_t cells = 0;
    view.OnItemPaint = [&cells, pageTexts = view.OnItemPaint](TItemPaintArgs& a) {
        ++cells;
        if (pageTexts) pageTexts(a);
    };
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["rows"] = view.RowCount();
    state.counters["rows_per_page"] = view.RowsPerPage();
    state.counters["cells_per_repaint"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
}

void BM_RepaintArchive100Slices(benchmark::State& state) {
    PageRig rig;
    TArchiveData& a = rig.session->Records->ArchData;
    const TDateTime day = 41640;
    a.Valid2 = true;
    a.MinCount = 100;
    for (int i = 0; i < a.MinCount; ++i)
        a.Mins[static_cast<std::size_t>(i)] = {day + i / 48.0, static_cast<Word>(100 + i * 7)};
    TPage6Archive page(*rig.session);
    page.UpdatePage();
    Repaint(state, *page.ListView6);
}
BENCHMARK(BM_RepaintArchive100Slices)->Unit(benchmark::kMillisecond);

void BM_RepaintEvents500(benchmark::State& state) {
    PageRig rig;
    TRegistryData& r = rig.session->Records->RegistryData;
    r.Valid = true;
    r.RegType = 7;
    r.Count = TRegistryData::Capacity;
    for (int i = 0; i < r.Count; ++i) {
        TRegistryItem& item = r.Items[static_cast<std::size_t>(i)];
        item.Event = 7;
        item.DT = ConvertDateTime(41640 + i * 0.7);
        item.DataSize = 4;
        item.Data[0] = static_cast<Byte>(i);
    }
    TPage7Events page(*rig.session);
    page.UpdatePage();
    Repaint(state, *page.ListView8);
}
BENCHMARK(BM_RepaintEvents500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return lumenor::bench::RunOffscreenBenchmarks(argc, argv); }
