#include "monitor/MonitorFeed.h"

#include <algorithm>
#include <cmath>

#include "link/LineRate.h"
#include "link/FrameCodec.h"
#include "monitor/FrameKinds.h"

namespace lumenor {
namespace {

// Past this a frame still "coming" is no frame (more bytes than any answer holds), and a burst of
// noise is given out as a row of its own while the rest of it goes on.
constexpr std::size_t MaxHeld = 1024;

bool IsRequestKind(const FrameDescription& frame) {
    return frame.Direction == FrameDirection::Request || frame.Direction == FrameDirection::Group;
}

int MillisecondsBetween(TDateTime from, TDateTime to) {
    // The difference is in days. A clock set back gives 0 rather than a negative time, and
    // rounding keeps 499.9999 from becoming 499.
    return static_cast<int>(std::lround(std::max(to - from, 0.0) * MSecsPerDay));
}

TDateTime AfterMs(TDateTime time, double ms) { return time + ms / MSecsPerDay; }

}  // namespace

void MonitorFeed::Listen(HeardLine line) { line_ = line; }

void MonitorFeed::Take(LineSide side, std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask,
                       TDateTime time, FeedOutput& out) {
    if (side == LineSide::Line) return Hear(bytes, time, out);
    Describe({side, bytes, mask, time, time}, out);
}

std::optional<TDateTime> MonitorFeed::Deadline() const {
    std::optional<TDateTime> due = AnswerDue();
    if (!held_.empty()) due = std::min(due.value_or(heldDue_), heldDue_);
    return due;
}

void MonitorFeed::Expire(TDateTime now, FeedOutput& out) {
    if (!held_.empty() && now >= heldDue_) GiveHeld(true, out);
    if (const auto due = AnswerDue(); due && now >= *due) Unanswered(out);
}

void MonitorFeed::Flush(FeedOutput& out) { GiveHeld(true, out); }

void MonitorFeed::Ended(ExchangeOutcome outcome, FeedOutput& out) {
    if (outcome == ExchangeOutcome::NoAnswer) Unanswered(out);
    if (last_) last_->Settled = true;
    exchangeOpen_ = false;
}

std::optional<std::uint64_t> MonitorFeed::OpenRequest() const {
    if (!last_ || last_->Settled) return std::nullopt;
    return last_->Row;
}

void MonitorFeed::Hear(std::span<const std::uint8_t> bytes, TDateTime time, FeedOutput& out) {
    if (bytes.empty()) return;
    // An answer that ends in this read ends after the time limit if the limit passed before it.
    if (const auto due = AnswerDue(); due && time > *due) Unanswered(out);
    reads_.push_back({held_.size(), time});
    held_.insert(held_.end(), bytes.begin(), bytes.end());
    GiveHeld(false, out);
}

// Frames are given out as they end, and noise as a frame starts after it; the tail, a frame still
// coming or noise that may go on, stays held (all: nothing stays).
void MonitorFeed::GiveHeld(bool all, FeedOutput& out) {
    if (held_.empty()) return;
    const std::vector<FramePiece> pieces = SplitFrames(held_);
    std::size_t keep = held_.size();
    std::size_t least = 0;
    if (!all) {
        const FramePiece& tail = pieces.back();
        const std::span<const std::uint8_t> tailBytes(held_.data() + tail.From, tail.To - tail.From);
        if (!tail.IsFrame || !FrameEnded(tailBytes)) keep = tail.From;
        if (tail.IsFrame) least = LeastBytesToFrameEnd(tailBytes, LineKinds);
        if (held_.size() - keep >= MaxHeld) keep = held_.size();
    }
    for (const FramePiece& piece : pieces) {
        if (piece.From >= keep) break;
        const std::span<const std::uint8_t> part(held_.data() + piece.From, piece.To - piece.From);
        const TDateTime time = HeldTime(piece.From), end = HeldTime(piece.To - 1);
        if (piece.IsFrame) {
            Describe({LineSide::Line, part, {}, time, end}, out);
        } else {
            out.Rows.push_back({time, {}, false, false, false, describer_.Describe(part)});
            ++given_;
        }
    }
    DropHeld(keep);
    if (held_.empty()) return;
    const double byteMs = 10 * 1000.0 / LineBaudRate(line_.Speed);  // 10 bits a byte
    heldDue_ = AfterMs(reads_.back().Time, static_cast<double>(least) * byteMs + LineSlackMs);
}

void MonitorFeed::DropHeld(std::size_t count) {
    if (count >= held_.size()) {
        held_.clear();
        reads_.clear();
        return;
    }
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(count));
    // The read that brought the first byte still held stays, from that byte on.
    const auto first = std::upper_bound(reads_.begin(), reads_.end(), count,
                                        [](std::size_t at, const HeldRead& r) { return at < r.From; }) -
                       1;
    reads_.erase(reads_.begin(), first);
    for (HeldRead& read : reads_) read.From = read.From > count ? read.From - count : 0;
}

TDateTime MonitorFeed::HeldTime(std::size_t at) const {
    const auto read = std::upper_bound(reads_.begin(), reads_.end(), at,
                                       [](std::size_t i, const HeldRead& r) { return i < r.From; });
    return std::prev(read)->Time;
}

std::optional<TDateTime> MonitorFeed::AnswerDue() const {
    if (!last_ || last_->Settled || line_.TimeLimitMs <= 0) return std::nullopt;
    return AfterMs(last_->End, line_.TimeLimitMs);
}

void MonitorFeed::Describe(const Stretch& s, FeedOutput& out) {
    for (const FramePiece& piece : SplitFrames(s.Bytes)) {
        const auto part = s.Bytes.subspan(piece.From, piece.To - piece.From);
        const auto partMask = s.Mask.size() > piece.From
                                  ? s.Mask.subspan(piece.From, std::min(s.Mask.size(), piece.To) - piece.From)
                                  : std::span<const std::uint8_t>{};
        // Noise too: it may be the rest of a secret-bearing frame cut short.
        MonitorRow row{s.Time, {}, false, false, false, describer_.Describe(part, partMask)};
        if (row.Frame.Status == FrameStatus::Checksum) ++counters_.ChecksumErrors;
        if (IsRequestKind(row.Frame) && s.Side != LineSide::Received) CountRequest(row, s.Side, s.End, out);
        if (row.Frame.Direction == FrameDirection::Answer) CountAnswer(row, s.Side, s.End);
        out.Rows.push_back(std::move(row));
        ++given_;
    }
}

// Sent by this program, the same request again is it trying once more. Heard on a line, it is an
// echo when it follows its original at once, else the master trying once more.
bool MonitorFeed::IsEcho(const MonitorRow& row, LineSide side) const {
    return row.Frame.Status == FrameStatus::Echo && side == LineSide::Line &&
           (row.Time - lastRequestEnd_) * MSecsPerDay <= LineSlackMs;
}

void MonitorFeed::CountRequest(MonitorRow& row, LineSide side, TDateTime end, FeedOutput& out) {
    if (IsEcho(row, side)) return;
    FrameDescription& frame = row.Frame;
    if (frame.Status == FrameStatus::Echo) frame.Status = FrameStatus::Ok;
    ++counters_.Requests;
    const bool again = last_ && !last_->AnsweredOk && last_->Bytes == frame.Bytes;
    Unanswered(out);
    if (again) {
        row.Retry = true;
        ++counters_.Retries;
    }
    if (side == LineSide::Sent) exchangeOpen_ = true;
    lastRequestEnd_ = end;
    if (frame.Direction == FrameDirection::Group || frame.Status != FrameStatus::Ok) {
        last_.reset();
        return;
    }
    last_ = LastRequest{frame.Bytes, given_, end};
}

// An answer after its request was found unanswered, or received after its exchange ended (bytes
// discarded before the next request), is late: it is counted, and its request stays a time-out.
void MonitorFeed::CountAnswer(MonitorRow& row, LineSide side, TDateTime end) {
    ++counters_.Answers;
    if (row.Frame.Status == FrameStatus::Error) ++counters_.DeviceErrors;
    if (!last_ || row.Frame.Status == FrameStatus::Mismatch) return;
    row.AnswerMs = MillisecondsBetween(last_->End, end);
    row.Late = last_->TimedOut || (side == LineSide::Received && !exchangeOpen_);
    if (row.Late) return;
    last_->Settled = true;
    last_->AnsweredOk = last_->AnsweredOk || row.Frame.Status == FrameStatus::Ok;
}

void MonitorFeed::Unanswered(FeedOutput& out) {
    if (!last_ || last_->Settled) return;
    ++counters_.TimeOuts;
    out.Unanswered.push_back(last_->Row);
    last_->Settled = true;
    last_->TimedOut = true;
}

}  // namespace lumenor
