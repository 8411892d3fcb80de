#include "monitor/LogDecoder.h"

namespace lumenor {
namespace {

std::string NoLog(const std::string& fileName, std::size_t lines) {
    return fileName + ": это не журнал обмена: ни одна строка не похожа на строку журнала (строк: " +
           std::to_string(lines) + ")";
}

}  // namespace

bool DecodeExchangeLog(const std::string& fileName, MonitorFeed& feed, const RowSink& sink, LogReadCounts& counts,
                       std::string& error, const std::function<bool()>& stop) {
    FeedOutput out;
    SettledRows settled;
    const auto give = [&] { settled.Take(feed, out, sink); };
    // Every exchange starts with an empty line: a request before it that got nothing back went
    // unanswered. Bytes logged after that line and before the exchange's request are what its
    // purge discarded: an answer among them is late.
    const auto exchangeEnded = [&] {
        feed.Ended(ExchangeOutcome::NoAnswer, out);
        give();
    };
    const LogVisitor visit{[&](const LogEntry& entry) {
                               const LineSide side = entry.Sent ? LineSide::Sent : LineSide::Received;
                               feed.Take(side, entry.Bytes, entry.Mask, entry.Time, out);
                               give();
                           },
                           exchangeEnded, stop};
    const bool read = ReadExchangeLog(fileName, visit, counts, error);
    if (counts.Stopped) {
        // Stopped part-way: what was read is shown as it stands, the last request unjudged.
        settled.Release(out, sink);
        return true;
    }
    if (read && counts.Entries == 0 && counts.Skipped > 0) {
        error = NoLog(fileName, counts.Skipped);
        return false;
    }
    exchangeEnded();
    return read;
}

}  // namespace lumenor
