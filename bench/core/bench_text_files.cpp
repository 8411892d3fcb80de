// Loading the largest template file the program accepts, filled with the contents that cost the
// most per byte (blank lines, short keys all alike, short keys all different), and a file far over
// the limit: the time of a whole load (reading, parsing, taking the values) and the peak of the
// heap during it, against the file's size.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <unistd.h>

#include "BenchQuietUi.h"
#include "base/IniFile.h"
#include "meter/Records.h"
#include "tariff/TemplateFile.h"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* Allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const std::size_t now = liveBytes += malloc_usable_size(p);
    for (std::size_t peak = peakBytes; now > peak && !peakBytes.compare_exchange_weak(peak, now);) {
    }
    return p;
}

void Release(void* p) {
    if (!p) return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

using namespace lumenor;

const std::string Head = "[Version]\r\nCounter=LUMENOR\r\n[TariffList]\r\nSeasonCount=1\r\n";

// Head, then lines made by line(i) until the file holds size bytes (the last line may be cut).
template <typename Line>
std::string FileOf(std::uintmax_t size, Line line) {
    std::string text = Head;
    for (int i = 0; text.size() < size; ++i) text += line(i);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

std::string BenchFile(const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("lumenor-bench-" + std::to_string(::getpid()) + ".dat");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

void LoadFile(benchmark::State& st, const std::string& text, bool accepted) {
    const std::string file = BenchFile(text);
    MeterRecords records;
    InitCounterData(records);
    std::size_t peak = 0;
    for (auto _ : st) {
        bench::QuietUi ui;
        bool loadPrimary = true;
        LoadedPrimaryFields fields;
        const std::size_t before = liveBytes;
        peakBytes = before;
        const bool loaded = LoadTemplate(ui, file, loadPrimary, records.TariffList, records.SetupData, fields);
        peak = std::max(peak, peakBytes - before);
        if (loaded != accepted) st.SkipWithError(accepted ? "refused" : "loaded");
    }
    std::filesystem::remove(file);
    st.counters["file_mb"] = static_cast<double>(text.size()) / (1 << 20);
    st.counters["peak_mb"] = static_cast<double>(peak) / (1 << 20);
    st.counters["peak_per_file_byte"] = static_cast<double>(peak) / static_cast<double>(text.size());
}

void BM_TemplateLoad_BlankLines(benchmark::State& st) {
    LoadFile(st, FileOf(IniFile::MaxFileSize, [](int) { return "\r\n"; }), true);
}

void BM_TemplateLoad_SameKeys(benchmark::State& st) {
    LoadFile(st, FileOf(IniFile::MaxFileSize, [](int) { return "a=b\n"; }), true);
}

void BM_TemplateLoad_DistinctKeys(benchmark::State& st) {
    LoadFile(st, FileOf(IniFile::MaxFileSize, [](int i) { return std::to_string(i) + "=\n"; }), true);
}

void BM_TemplateLoad_Refused16MiB(benchmark::State& st) {
    LoadFile(st, FileOf(std::uintmax_t{16} << 20, [](int) { return "\n"; }), false);
}

}  // namespace

BENCHMARK(BM_TemplateLoad_BlankLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateLoad_SameKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateLoad_DistinctKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateLoad_Refused16MiB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
