// Arbitrary text as an exchange log, line by line as the reader takes it. Every line read as a log
// line reads back the same once the log has written it again; and fed to the monitor the way the
// log decoder feeds it, every byte of the entries comes out in exactly one row, in order (a byte
// the monitor hides as a secret reads '*').
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/ExchangeLog.h"
#include "monitor/LogReader.h"
#include "monitor/MonitorFeed.h"

namespace {

using namespace lumenor;

void Check(bool condition) {
    if (!condition) std::abort();
}

// A line as the log writes it, read as the reader reads a line: up to its LF.
LogLineKind ReadBack(const std::string& written, LogEntry& entry) {
    Check(written.ends_with("\r\n"));
    return ParseLogLine(std::string_view(written).substr(0, written.size() - 1), entry);
}

void Rewritten(const LogEntry& entry) {
    const std::string again = LogLine(false, entry.Sent ? "Запрос:" : "Ответ:", entry.Bytes, entry.Time, entry.Mask);
    LogEntry back;
    Check(ReadBack(again, back) == LogLineKind::Entry);
    Check(back.Sent == entry.Sent);
    Check(back.Bytes == entry.Bytes);
    Check(back.Mask == entry.Mask);
    Check(back.Time == entry.Time);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MonitorFeed feed;
    FeedOutput out;
    std::vector<std::uint8_t> logged, shown;
    std::vector<bool> hidden;
    const auto give = [&] {
        for (const MonitorRow& row : out.Rows) {
            const FrameDescription& f = row.Frame;
            Check(f.Mask.empty() || f.Mask.size() == f.Bytes.size());
            shown.insert(shown.end(), f.Bytes.begin(), f.Bytes.end());
            for (std::size_t i = 0; i < f.Bytes.size(); ++i) hidden.push_back(i < f.Mask.size() && f.Mask[i] != LogShown);
        }
        out = {};
    };
    LogEntry entry;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const LogLineKind kind = ParseLogLine(text.substr(start, end - start), entry);
        start = end + 1;
        if (kind == LogLineKind::Blank) {
            LogEntry none;
            Check(ReadBack(LogLine(true, {}, {}, 0), none) == LogLineKind::Blank);
            feed.Ended(ExchangeOutcome::NoAnswer, out);
            give();
        }
        if (kind != LogLineKind::Entry) continue;
        Check(entry.Mask.size() == entry.Bytes.size());
        Rewritten(entry);
        logged.insert(logged.end(), entry.Bytes.begin(), entry.Bytes.end());
        feed.Take(entry.Sent ? LineSide::Sent : LineSide::Received, entry.Bytes, entry.Mask, entry.Time, out);
        give();
    }
    feed.Ended(ExchangeOutcome::NoAnswer, out);
    feed.Flush(out);
    give();
    Check(shown.size() == logged.size());
    for (std::size_t i = 0; i < shown.size(); ++i) Check(shown[i] == (hidden[i] ? 0x2A : logged[i]));
    return 0;
}
