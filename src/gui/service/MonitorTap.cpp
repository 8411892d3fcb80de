/*
 * Feeds logged bytes and exchange results to the monitor feed and collects its output in pending_.
 * Logged and Ended both finish in Arrived, which trims the backlog and notifies the listener.
 * first_ is the number of the oldest waiting row and must move with every row dropped or taken.
 */
#include "service/MonitorTap.h"

namespace lumenor {

void TMonitorTap::Logged(const LoggedBytes& logged) {
    feed_.Take(logged.Request ? LineSide::Sent : LineSide::Received, logged.Bytes, logged.Mask, logged.Stamp,
               pending_);
    if (logged.Request) inExchange_ = true;
    Arrived(logged.Request);
}

void TMonitorTap::Ended(const ExchangeResult& result) {
    feed_.Ended(result.Outcome, pending_);
    // Cleared before Arrived so that the callback already sees the exchange as over.
    inExchange_ = false;
    Arrived(false);
}

void TMonitorTap::Arrived(bool requestSent) {
    std::vector<MonitorRow>& rows = pending_.Rows;
    // Dropped in blocks, so that a window that takes nothing for long costs one move per block.
    if (rows.size() > keep_ + keep_ / 100) {
        // With keep_ at 1000, nothing is dropped up to 1010 rows; the 1011th drops 11 and advances
        // first_ by 11.
        const std::size_t drop = rows.size() - keep_;
        rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(drop));
        first_ += drop;
        std::erase_if(pending_.Unanswered, [this](std::uint64_t number) { return number < first_; });
    }
    // Called last, when the rows and first_ agree again, so the listener can call Take from here.
    if (OnArrived) OnArrived(requestSent);
}

MonitorBatch TMonitorTap::Take() {
    MonitorBatch batch{first_, std::move(pending_.Rows), std::move(pending_.Unanswered)};
    pending_ = {};
    // If first_ was 40 and three rows are taken, they are 40 to 42 and the next batch starts at
    // 43.
    first_ += batch.Rows.size();
    return batch;
}

void TMonitorTap::Clear() {
    // The feed restarts together with first_, as both must count rows from the same point.
    feed_ = {};
    pending_ = {};
    first_ = 0;
    inExchange_ = false;
}

}  // namespace lumenor
