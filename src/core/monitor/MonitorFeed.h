#pragma once
// The line monitor's running reading of a line: stretches of bytes as they go by become rows, each
// answer paired with its request, with the counts of what happened.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/DateTime.h"
#include "link/Exchange.h"
#include "monitor/FrameDescriber.h"
#include "monitor/MonitorRow.h"

namespace lumenor {

// Where a stretch of bytes was seen: sent by this program, received while it awaited an answer
// (an echo of the request may be among them), or heard on a line that others drive.
enum class LineSide { Sent, Received, Line };

struct MonitorCounters {
    int Requests = 0;  // group frames included
    int Answers = 0;
    int TimeOuts = 0;
    int ChecksumErrors = 0;
    int Retries = 0;
    int DeviceErrors = 0;
};

struct FeedOutput {
    std::vector<MonitorRow> Rows;
    // Rows given out earlier (numbered from 0 in the order given) whose request turned out to have
    // gone unanswered.
    std::vector<std::uint64_t> Unanswered;
};

class MonitorFeed {
public:
    // One stretch of bytes that went by at time; mask holds a LogMask per byte, as the exchange log
    // hides secrets. Heard on a line, a frame the bytes do not finish is held back for the next
    // stretch, and given out as it is by Flush or once it has grown past any frame.
    void Take(LineSide side, std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask, TDateTime time,
              FeedOutput& out);
    // The line went quiet: what is held back is given out as it is.
    void Flush(FeedOutput& out);
    // How the exchange of the last request ended, where the program that sent it tells.
    void Ended(ExchangeOutcome outcome, FeedOutput& out);

    const MonitorCounters& Counters() const { return counters_; }
    bool Holding() const { return !held_.empty(); }

private:
    struct LastRequest {
        std::vector<std::uint8_t> Bytes;
        std::uint64_t Row = 0;
        TDateTime Time = 0;
        bool Settled = false;     // an answer came back, or the exchange is known to have ended
        bool AnsweredOk = false;  // a sound answer came back
    };
    void Describe(LineSide side, std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask,
                  TDateTime time, FeedOutput& out);
    void CountRequest(MonitorRow& row, FeedOutput& out);
    void CountAnswer(MonitorRow& row);
    void Unanswered(FeedOutput& out);

    FrameDescriber describer_;
    MonitorCounters counters_;
    std::optional<LastRequest> last_;
    std::uint64_t given_ = 0;
    std::vector<std::uint8_t> held_;  // heard on a line: the start of a frame still coming
    TDateTime heldTime_ = 0;
};

}  // namespace lumenor
