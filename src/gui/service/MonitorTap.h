#pragma once
// The monitor's ear on the meter link: every logged stretch of bytes goes through the feed at once,
// and the rows wait here until the window takes them in a batch. The link calls it in the middle of
// an exchange, so it does no more than describe the frame and append.
#include <cstdint>
#include <functional>
#include <vector>

#include "link/ExchangeObserver.h"
#include "monitor/MonitorFeed.h"

namespace lumenor {

// Rows given out by the feed since the last take, numbered as the feed numbers them.
struct MonitorBatch {
    std::uint64_t First = 0;  // the number of Rows[0]
    std::vector<MonitorRow> Rows;
    std::vector<std::uint64_t> Unanswered;  // numbers of rows, taken earlier or in this batch
};

class TMonitorTap : public ExchangeObserver {
public:
    // At most this many rows wait; older ones are dropped when the window does not take them.
    explicit TMonitorTap(std::size_t keep) : keep_(keep) {}

    void Logged(const LoggedBytes& logged) override;
    void Ended(const ExchangeResult& result) override;

    // Hands over what waits.
    MonitorBatch Take();
    bool Waiting() const { return !pending_.Rows.empty() || !pending_.Unanswered.empty(); }
    // A request has left and its exchange has not ended yet.
    bool InExchange() const { return inExchange_; }
    // Forgets everything: the counts start from zero and the rows from number 0.
    void Clear();
    const MonitorCounters& Counters() const { return feed_.Counters(); }

    // Called after every stretch of bytes and every end of an exchange (the counts may have moved);
    // requestSent: the stretch was a request just sent, so the line is now the meter's for a while.
    std::function<void(bool requestSent)> OnArrived;

private:
    void Arrived(bool requestSent);

    std::size_t keep_;
    MonitorFeed feed_;
    FeedOutput pending_;
    std::uint64_t first_ = 0;
    bool inExchange_ = false;
};

}  // namespace lumenor
