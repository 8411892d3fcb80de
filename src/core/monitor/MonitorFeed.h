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
// (an echo of the request may be among them) or discarded before its next request, or heard on a
// line that others drive.
enum class LineSide { Sent, Received, Line };

// A line heard: its speed tells how long the rest of a frame can take; a request whose answer has
// not ended TimeLimitMs after the request did is a time-out, as the master would judge it (0: it
// waits for the next request).
struct HeardLine {
    int Speed = 9600;  // bit/s, as the settings give it
    int TimeLimitMs = 0;
};

// How much later than the line's pace a byte may come and still belong to the frame or burst
// before it: adapters pass bytes on in bursts, and a meter may pause inside its answer. A request
// heard again within this of its own end, before any answer, is its echo (an echoing meter or
// adapter repeats it at once; a master tries again only after its time limit).
inline constexpr int LineSlackMs = 100;

// Sent, received and heard bytes alike, a frame's answer time runs from its request's last byte to
// the answer's last byte.
struct MonitorCounters {
    int Requests = 0;  // group frames included; an echo is no request
    int Answers = 0;   // late answers included
    int TimeOuts = 0;  // requests found unanswered, late answers' included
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
    // Bytes heard on a line are read at this line's pace (before the first Take).
    void Listen(HeardLine line);

    // One stretch of bytes that went by at time (for sent and received bytes the log's stamp: after
    // the request left, once the answer was in; heard on a line, when the read that brought them
    // was taken); mask holds a LogMask per byte, as the exchange log hides secrets. Heard on a line,
    // a frame the bytes do not finish and a burst of noise are held back for the next stretch.
    void Take(LineSide side, std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask, TDateTime time,
              FeedOutput& out);
    // When the line has been quiet for so long that what is held is given out as it is, or the
    // open request is past its time limit; none when nothing waits for a time.
    std::optional<TDateTime> Deadline() const;
    // The line was quiet until now: what is past its deadline is given out or found unanswered.
    void Expire(TDateTime now, FeedOutput& out);
    // The listening ended: what is held back is given out as it is.
    void Flush(FeedOutput& out);
    // How the exchange of the last request ended, where the program that sent it tells.
    void Ended(ExchangeOutcome outcome, FeedOutput& out);

    const MonitorCounters& Counters() const { return counters_; }
    bool Holding() const { return !held_.empty(); }
    // The number of the request row whose answer is still awaited.
    std::optional<std::uint64_t> OpenRequest() const;

private:
    struct LastRequest {
        std::vector<std::uint8_t> Bytes;
        std::uint64_t Row = 0;
        TDateTime End = 0;        // when its last byte went by
        bool Settled = false;     // an answer came back, or the exchange is known to have ended
        bool AnsweredOk = false;  // a sound answer came back in time
        bool TimedOut = false;    // found unanswered
    };
    struct HeldRead {
        std::size_t From = 0;  // the first held byte it brought
        TDateTime Time = 0;
    };
    struct Stretch {
        LineSide Side;
        std::span<const std::uint8_t> Bytes, Mask;
        TDateTime Time, End;  // of its first and its last byte
    };
    void Hear(std::span<const std::uint8_t> bytes, TDateTime time, FeedOutput& out);
    void GiveHeld(bool all, FeedOutput& out);
    void DropHeld(std::size_t count);
    TDateTime HeldTime(std::size_t at) const;
    std::optional<TDateTime> AnswerDue() const;
    void Describe(const Stretch& stretch, FeedOutput& out);
    bool IsEcho(const MonitorRow& row, LineSide side) const;
    void CountRequest(MonitorRow& row, LineSide side, TDateTime end, FeedOutput& out);
    void CountAnswer(MonitorRow& row, LineSide side, TDateTime end);
    void Unanswered(FeedOutput& out);

    FrameDescriber describer_;
    MonitorCounters counters_;
    std::optional<LastRequest> last_;
    std::uint64_t given_ = 0;
    bool exchangeOpen_ = false;  // this program's request has left and its exchange has not ended
    TDateTime lastRequestEnd_ = 0;  // of the last request counted, group ones too
    HeardLine line_;
    std::vector<std::uint8_t> held_;  // heard on a line: a frame still coming or a burst of noise
    std::vector<HeldRead> reads_;     // the reads the held bytes came in
    TDateTime heldDue_ = 0;           // what is held is given out as it is if nothing comes by then
};

}  // namespace lumenor
