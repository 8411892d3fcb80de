#pragma once
// Rows for whoever prints each row once and for good (the command line): a request's row waits
// until its answer came or it is known to have gone unanswered, and the rows after it wait with it,
// so that every row is printed in order and with its final status.
#include <cstdint>
#include <deque>
#include <functional>

#include "monitor/MonitorFeed.h"

namespace lumenor {

using RowSink = std::function<void(const MonitorRow&)>;

class SettledRows {
public:
    // Takes what the feed gave out (out is left empty) and hands to sink, in order, every row before
    // the feed's request still open.
    void Take(const MonitorFeed& feed, FeedOutput& out, const RowSink& sink);
    // Hands over every row still waiting, the open request's as it stands.
    void Release(FeedOutput& out, const RowSink& sink);

private:
    void Hold(FeedOutput& out);
    void Give(std::uint64_t before, const RowSink& sink);

    std::deque<MonitorRow> held_;
    std::uint64_t first_ = 0;  // the feed's number of held_.front()
};

}  // namespace lumenor
