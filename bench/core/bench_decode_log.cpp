// decode-log's cost: an exchange log read back into the monitor's rows, for a log as a day of
// readings leaves it and for the costliest lines a log can hold (a frame start followed by
// nothing but end bytes, as long as a line may be). Both files are about the same size, so their
// times compare directly.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/ExchangeLog.h"
#include "link/CommandTable.h"
#include "link/FrameCodec.h"
#include "monitor/LogDecoder.h"

namespace {

using namespace lumenor;

constexpr std::size_t FileBytes = 4u << 20;
constexpr std::uint32_t Serial = 3141592;
const std::string Bom = "\xEF\xBB\xBF";

std::vector<std::uint8_t> Frame(std::uint8_t kind, std::uint8_t code, std::size_t dataLength) {
    std::vector<std::uint8_t> data(dataLength);
    for (std::size_t i = 0; i < dataLength; ++i) data[i] = static_cast<std::uint8_t>(i * 37 + code);
    std::vector<std::uint8_t> wire;
    CheckOutBuffer(BuildPlainFrame(kind, Serial, code, data), data.size(), wire);
    return wire;
}

// The exchanges of a readings session: check, open (its code hidden), clock, readings, state, close;
// the answers' data as long as the meter's.
std::string Session(TDateTime at) {
    struct Exchange {
        std::uint8_t Code;
        std::size_t Request, Answer;
    };
    constexpr Exchange exchanges[] = {{Cmd::CheckCounter, 0, 8},       {Cmd::OpenCounter, 5, 1},
                                      {Cmd::ReadCounterDateTime, 0, 7}, {Cmd::ReadCounterReadings, 2, 36},
                                      {Cmd::ReadCounterState, 0, 12},   {Cmd::CloseCounter, 0, 0}};
    std::string text;
    for (const Exchange& e : exchanges) {
        const std::vector<std::uint8_t> request = Frame(KindSerial, e.Code, e.Request);
        std::vector<std::uint8_t> hidden(request.size(), LogShown);
        if (e.Code == Cmd::OpenCounter)
            for (std::size_t i = DataPos + 1; i < DataPos + e.Request; ++i) hidden[i] = LogMasked;
        text += LogLine(true, {}, {}, 0);
        text += LogLine(false, "Запрос:", request, at, hidden);
        at += 20 / MSecsPerDay;
        text += LogLine(false, "Ответ:", Frame(KindAnswer, e.Code, e.Answer), at);
        at += 5 / MSecsPerDay;
    }
    return text;
}

std::string RealisticLog() {
    std::string text = Bom;
    for (TDateTime at = EncodeDateTime(2026, 3, 5, 8, 0, 0); text.size() < FileBytes; at += 1000 / MSecsPerDay)
        text += Session(at);
    return text;
}

// Each line as long as the reader takes one, the first with the byte-order mark before it.
std::string EndBytesLog() {
    std::vector<std::uint8_t> bytes{StartByte, KindAnswer};
    const TDateTime at = EncodeDateTime(2026, 3, 5, 8, 0, 0);
    const std::size_t fixed = LogLine(false, "Ответ:", bytes, at).size();
    bytes.resize(2 + (MaxLogLineBytes - fixed - Bom.size()) / 3, EndByte);
    const std::string line = LogLine(false, "Ответ:", bytes, at);
    std::string text = Bom;
    while (text.size() < FileBytes) text += line;
    return text;
}

void Decode(benchmark::State& st, const std::string& text) {
    const auto path =
        std::filesystem::temp_directory_path() / ("lumenor-bench-" + std::to_string(::getpid()) + ".log");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    std::size_t rows = 0, skipped = 0;
    for (auto _ : st) {
        MonitorFeed feed;
        LogReadCounts counts;
        std::string error;
        rows = 0;
        if (!DecodeExchangeLog(path.string(), feed, [&](const MonitorRow&) { ++rows; }, counts, error))
            st.SkipWithError(error.c_str());
        skipped = counts.Skipped;
    }
    std::filesystem::remove(path);
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * text.size()));
    st.counters["file_mb"] = static_cast<double>(text.size()) / (1 << 20);
    st.counters["rows"] = static_cast<double>(rows);
    st.counters["skipped"] = static_cast<double>(skipped);
}

void BM_DecodeLog_Realistic(benchmark::State& st) { Decode(st, RealisticLog()); }
void BM_DecodeLog_EndBytes(benchmark::State& st) { Decode(st, EndBytesLog()); }

}  // namespace

BENCHMARK(BM_DecodeLog_Realistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLog_EndBytes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
