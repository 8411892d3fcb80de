/*
 * Keeps rows in a queue numbered like the feed's own rows, and passes them on once no earlier
 * request is open; every output of the feed must come through here, or the numbers drift apart.
 */
#include "monitor/SettledRows.h"

namespace lumenor {

void SettledRows::Take(const MonitorFeed& feed, FeedOutput& out, const RowSink& sink) {
    Hold(out);
    // With no open request the bound is one past the last held row: first_ 5 with 2 rows held
    // gives 7, and both go.
    Give(feed.OpenRequest().value_or(first_ + held_.size()), sink);
}

void SettledRows::Release(FeedOutput& out, const RowSink& sink) {
    Hold(out);
    Give(first_ + held_.size(), sink);
}

// Rows are queued before the marks are applied, as one output may hold both a request and its
// number.
void SettledRows::Hold(FeedOutput& out) {
    for (MonitorRow& row : out.Rows) held_.push_back(std::move(row));
    // Only a request still waiting can turn out unanswered, and it waits here.
    for (const std::uint64_t number : out.Unanswered)
        if (number >= first_ && number - first_ < held_.size()) held_[number - first_].Unanswered = true;
    out = {};
}

void SettledRows::Give(std::uint64_t before, const RowSink& sink) {
    for (; first_ < before && !held_.empty(); ++first_) {
        sink(held_.front());
        held_.pop_front();
    }
}

}  // namespace lumenor
