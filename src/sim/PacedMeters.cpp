#include "PacedMeters.h"

#include <algorithm>

#include "link/FrameCodec.h"

namespace lumenor::sim {
namespace {

constexpr std::uint8_t RequestKinds[] = {KindSerial, KindSystem, KindGroup};
constexpr std::size_t MaxPending = 4096;

}  // namespace

LineReply PacedMeters::Feed(const std::uint8_t* bytes, std::size_t count, LineClock::time_point seen) {
    LineReply reply;
    reply.RequestEnd = seen;
    for (std::size_t i = 0; i < count && !reply.GoneAt; ++i) {
        reply.RequestEnd = pace_.Paced() ? schedule_.Arrived(seen) : seen;
        FeedByte(bytes[i], reply.RequestEnd, reply);
    }
    return reply;
}

LineCounts PacedMeters::Counts() const {
    const auto at = [](LineClock::rep ticks) { return LineClock::time_point(LineClock::duration(ticks)); };
    return {bytesIn_.load(), bytesOut_.load(), answers_.load(), at(firstIn_.load()), at(lastOut_.load())};
}

void PacedMeters::FeedByte(std::uint8_t byte, LineClock::time_point arrived, LineReply& reply) {
    ++bytesIn_;
    LineClock::rep none = 0;
    firstIn_.compare_exchange_strong(none, LineClock::now().time_since_epoch().count());
    {
        std::lock_guard<std::mutex> guard(lock_);
        line_.LineByte(byte);
    }
    pending_.push_back(byte);
    if (pending_.size() > MaxPending) pending_.erase(pending_.begin(), pending_.end() - MaxPending / 2);
    std::vector<std::uint8_t> decoded(pending_.size());
    std::size_t dataLength = 0, length = 0;
    const std::uint32_t result = DecodeFrame(pending_, RequestKinds, dataLength, decoded, length);
    if (StateOf(result) != Complete) return;
    decoded.resize(length);
    std::vector<std::vector<std::uint8_t>> writes;
    bool gone = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        writes = line_.Handle(decoded, dataLength, pending_);
        gone = line_.LineGone();
    }
    pending_.clear();
    Schedule(writes, arrived, reply);
    ++reply.Requests;
    if (gone) reply.GoneAt = (reply.Out.empty() ? arrived : reply.Out.back().Due) + SplitPause;
}

void PacedMeters::Schedule(const std::vector<std::vector<std::uint8_t>>& writes, LineClock::time_point requestEnd,
                           LineReply& reply) {
    if (std::any_of(writes.begin(), writes.end(), [](const auto& w) { return !w.empty(); })) ++answers_;
    const auto byteTime = pace_.ByteTime();
    LineClock::time_point lastDue = requestEnd;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        bytesOut_ += writes[i].size();
        const auto firstDue = !pace_.Paced() ? (i == 0 ? requestEnd : lastDue + SplitPause)
                              : i == 0       ? schedule_.AnswerByteDue(requestEnd, 0)
                                             : lastDue + SplitPause + byteTime;
        lastDue = firstDue;
        // At a line speed each byte leaves one byte time after the one before it; otherwise the
        // write leaves whole.
        if (byteTime == LineClock::duration::zero()) {
            reply.Out.push_back({firstDue, writes[i]});
            continue;
        }
        for (std::size_t k = 0; k < writes[i].size(); ++k) {
            lastDue = firstDue + byteTime * static_cast<LineClock::rep>(k);
            reply.Out.push_back({lastDue, {writes[i][k]}});
        }
    }
    if (pace_.Paced()) schedule_.BusyUntil(lastDue);
    if (!writes.empty()) lastOut_ = lastDue.time_since_epoch().count();
}

}  // namespace lumenor::sim
