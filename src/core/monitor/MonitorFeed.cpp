#include "monitor/MonitorFeed.h"

#include <algorithm>
#include <cmath>

#include "link/FrameCodec.h"

namespace lumenor {
namespace {

// Past this a frame still "coming" is no frame: more bytes than any answer holds.
constexpr std::size_t MaxHeld = 1024;

bool IsRequestKind(const FrameDescription& frame) {
    return frame.Direction == FrameDirection::Request || frame.Direction == FrameDirection::Group;
}

int MillisecondsBetween(TDateTime from, TDateTime to) {
    return static_cast<int>(std::lround(std::max(to - from, 0.0) * MSecsPerDay));
}

}  // namespace

void MonitorFeed::Take(LineSide side, std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask,
                       TDateTime time, FeedOutput& out) {
    if (side != LineSide::Line) {
        Describe(side, bytes, mask, time, out);
        return;
    }
    const std::size_t heldBefore = held_.size();
    const TDateTime heldTime = heldBefore ? heldTime_ : time;
    held_.insert(held_.end(), bytes.begin(), bytes.end());
    std::vector<std::uint8_t> line;
    line.swap(held_);
    std::size_t keepFrom = line.size();
    const std::vector<FramePiece> pieces = SplitFrames(line);
    if (!pieces.empty() && line.size() < MaxHeld) {
        const FramePiece& tail = pieces.back();
        const std::span<const std::uint8_t> tailBytes(line.data() + tail.From, tail.To - tail.From);
        if (tail.IsFrame && !FrameEnded(tailBytes)) keepFrom = tail.From;
        if (!tail.IsFrame && line.back() == StartByte) keepFrom = line.size() - 1;
    }
    for (const FramePiece& piece : pieces) {
        const std::size_t to = std::min(piece.To, keepFrom);
        if (piece.From >= to) continue;
        const std::span<const std::uint8_t> part(line.data() + piece.From, to - piece.From);
        const TDateTime at = piece.From < heldBefore ? heldTime : time;
        if (piece.IsFrame)
            Describe(side, part, {}, at, out);
        else
            out.Rows.push_back({at, {}, false, false, describer_.Describe(part)}), ++given_;
    }
    held_.assign(line.begin() + static_cast<std::ptrdiff_t>(keepFrom), line.end());
    heldTime_ = keepFrom < heldBefore ? heldTime : time;
}

void MonitorFeed::Flush(FeedOutput& out) {
    if (held_.empty()) return;
    std::vector<std::uint8_t> held;
    held.swap(held_);
    const std::vector<FramePiece> pieces = SplitFrames(held);
    for (const FramePiece& piece : pieces) {
        const std::span<const std::uint8_t> part(held.data() + piece.From, piece.To - piece.From);
        if (piece.IsFrame)
            Describe(LineSide::Line, part, {}, heldTime_, out);
        else
            out.Rows.push_back({heldTime_, {}, false, false, describer_.Describe(part)}), ++given_;
    }
}

void MonitorFeed::Ended(ExchangeOutcome outcome, FeedOutput& out) {
    if (outcome == ExchangeOutcome::NoAnswer) Unanswered(out);
    if (last_) last_->Settled = true;
}

void MonitorFeed::Describe(LineSide side, std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask,
                           TDateTime time, FeedOutput& out) {
    for (const FramePiece& piece : SplitFrames(bytes)) {
        const auto part = bytes.subspan(piece.From, piece.To - piece.From);
        const auto partMask = mask.size() > piece.From
                                  ? mask.subspan(piece.From, std::min(mask.size(), piece.To) - piece.From)
                                  : std::span<const std::uint8_t>{};
        // Noise too: it may be the rest of a secret-bearing frame cut short.
        MonitorRow row{time, {}, false, false, describer_.Describe(part, partMask)};
        if (row.Frame.Status == FrameStatus::Checksum) ++counters_.ChecksumErrors;
        if (IsRequestKind(row.Frame) && side != LineSide::Received) CountRequest(row, out);
        if (row.Frame.Direction == FrameDirection::Answer) CountAnswer(row);
        out.Rows.push_back(std::move(row));
        ++given_;
    }
}

void MonitorFeed::CountRequest(MonitorRow& row, FeedOutput& out) {
    FrameDescription& frame = row.Frame;
    // Sent or heard here, the same request again is the master trying once more, not an echo.
    if (frame.Status == FrameStatus::Echo) frame.Status = FrameStatus::Ok;
    ++counters_.Requests;
    const bool again = last_ && !last_->AnsweredOk && last_->Bytes == frame.Bytes;
    Unanswered(out);
    if (again) {
        row.Retry = true;
        ++counters_.Retries;
    }
    if (frame.Direction == FrameDirection::Group || frame.Status != FrameStatus::Ok) {
        last_.reset();
        return;
    }
    last_ = LastRequest{frame.Bytes, given_, row.Time};
}

void MonitorFeed::CountAnswer(MonitorRow& row) {
    ++counters_.Answers;
    if (row.Frame.Status == FrameStatus::Error) ++counters_.DeviceErrors;
    if (!last_ || row.Frame.Status == FrameStatus::Mismatch) return;
    row.AnswerMs = MillisecondsBetween(last_->Time, row.Time);
    last_->Settled = true;
    last_->AnsweredOk = last_->AnsweredOk || row.Frame.Status == FrameStatus::Ok;
}

void MonitorFeed::Unanswered(FeedOutput& out) {
    if (!last_ || last_->Settled) return;
    ++counters_.TimeOuts;
    out.Unanswered.push_back(last_->Row);
    last_->Settled = true;
}

}  // namespace lumenor
