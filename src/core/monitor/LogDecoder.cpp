#include "monitor/LogDecoder.h"

namespace lumenor {

bool DecodeExchangeLog(const std::string& fileName, MonitorFeed& feed, const RowSink& sink, LogReadCounts& counts,
                       std::string& error) {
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
                           exchangeEnded};
    const bool read = ReadExchangeLog(fileName, visit, counts, error);
    exchangeEnded();
    return read;
}

}  // namespace lumenor
