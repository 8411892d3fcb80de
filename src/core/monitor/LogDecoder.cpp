#include "monitor/LogDecoder.h"

namespace lumenor {

bool DecodeExchangeLog(const std::string& fileName, MonitorFeed& feed, const RowSink& sink, LogReadCounts& counts,
                       std::string& error) {
    FeedOutput out;
    const auto give = [&] {
        for (const MonitorRow& row : out.Rows) sink(row);
        out = {};
    };
    // Every exchange starts with an empty line: a request before it that got nothing back went
    // unanswered.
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
