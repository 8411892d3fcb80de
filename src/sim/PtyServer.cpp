#include "PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "link/FrameCodec.h"

namespace lumenor::sim {
namespace {

constexpr std::uint8_t RequestKinds[] = {KindSerial, KindSystem, KindGroup};
constexpr std::size_t MaxPending = 4096;
// Separates the writes of a split answer, and the last write from a hang-up.
constexpr auto SplitPause = std::chrono::milliseconds(30);

// A write may take only part of the bytes, so it goes on from where it stopped. An interrupted
// call is repeated; another failure ends it with the rest unwritten.
void WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

PtyServer::~PtyServer() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

// After a failure the descriptors opened so far stay in the members, and the destructor closes
// them.
bool PtyServer::Open(std::string& error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error = std::string("pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error = std::string("ptsname: ") + std::strerror(errno);
        return false;
    }
    path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);  // no echo, no line editing: the line carries binary frames
    ::tcsetattr(slave_, TCSANOW, &tio);
    return true;
}

void PtyServer::Serve(const std::atomic<bool>& stop) {
    // A paced answer leaves at due times; the kernel's default timer slack (50 us) would make
    // every answer late by that much, which is the simulation's error and no real line's.
    if (pace_.Paced()) ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::uint8_t buffer[256];
    serving_ = true;
    while (!stop.load() && master_ >= 0) {
        if (paused_.load()) {
            pauseSeen_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        pauseSeen_ = false;
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        FeedAll(buffer, static_cast<std::size_t>(n));
    }
    // Bytes that reached the line before the stop are still the meter's to act on.
    for (pollfd p{master_, POLLIN, 0}; master_ >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        FeedAll(buffer, static_cast<std::size_t>(n));
        p.fd = master_;
    }
    serving_ = false;
}

void PtyServer::PauseReading(bool paused) {
    paused_ = paused;
    // The loop may be waiting on the line right now and would read what comes meanwhile.
    while (paused && serving_.load() && !pauseSeen_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::size_t PtyServer::UnreadByProgram() const {
    int count = 0;
    return slave_ >= 0 && ::ioctl(slave_, FIONREAD, &count) == 0 && count > 0 ? static_cast<std::size_t>(count) : 0;
}

void PtyServer::FeedAll(const std::uint8_t* bytes, std::size_t count) {
    // One read shares one time stamp, and the schedule spreads it: at 9600 bit/s, eight bytes read
    // together on a free line arrive about 1.04 ms apart, the last 8.3 ms after the stamp.
    const LineClock::time_point seen = LineClock::now();
    for (std::size_t i = 0; i < count && master_ >= 0; ++i) Feed(bytes[i], pace_.Paced() ? schedule_.Arrived(seen) : seen);
}

// The values are loaded one by one, so during traffic they may stem from slightly different
// moments.
LineCounts PtyServer::Counts() const {
    const auto at = [](LineClock::rep ticks) { return LineClock::time_point(LineClock::duration(ticks)); };
    return {bytesIn_.load(), bytesOut_.load(), answers_.load(), at(firstIn_.load()), at(lastOut_.load())};
}

void PtyServer::Feed(std::uint8_t byte, LineClock::time_point arrived) {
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
    {
        std::lock_guard<std::mutex> guard(lock_);
        writes = line_.Handle(decoded, dataLength, pending_);
    }
    pending_.clear();
    Answer(writes, arrived);
    ++handled_;
    if (line_.LineGone()) CloseLine();
}

void PtyServer::CloseLine() {
    // The half answer reaches the program first, then the line is hung up under it.
    std::this_thread::sleep_for(SplitPause);
    ::close(slave_);
    ::close(master_);
    // The value -1 ends the loops in Serve and FeedAll and keeps the destructor from closing the
    // descriptors twice.
    slave_ = master_ = -1;
}

void PtyServer::Answer(const std::vector<std::vector<std::uint8_t>>& writes, LineClock::time_point requestEnd) {
    // A request counts as one answer however many writes it is split into, and as none if they are
    // all empty.
    if (std::any_of(writes.begin(), writes.end(), [](const auto& w) { return !w.empty(); })) ++answers_;
    LineClock::time_point lastDue = requestEnd;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        bytesOut_ += writes[i].size();
        if (pace_.Paced()) {
            // The first write counts from the end of the request, later ones from the last byte
            // before them. At 9600 bit/s with a 50 ms delay, the first byte is due 51.04 ms after
            // the request.
            const auto firstDue = i == 0 ? schedule_.AnswerByteDue(requestEnd, 0)
                                         : lastDue + SplitPause + pace_.ByteTime();
            lastDue = WritePaced(writes[i], firstDue);
            continue;
        }
        if (i > 0) std::this_thread::sleep_for(SplitPause);
        WriteAll(master_, writes[i]);
    }
    if (pace_.Paced()) schedule_.BusyUntil(lastDue);
    if (!writes.empty()) lastOut_ = (pace_.Paced() ? lastDue : LineClock::now()).time_since_epoch().count();
}

LineClock::time_point PtyServer::WritePaced(const std::vector<std::uint8_t>& bytes, LineClock::time_point firstDue) {
    if (pace_.ByteTime() == LineClock::duration::zero()) {  // a think time without a line speed
        std::this_thread::sleep_until(firstDue);
        WriteAll(master_, bytes);
        return firstDue;
    }
    LineClock::time_point due = firstDue;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // Each due time is worked out from firstDue and not from the previous wake-up, so late
        // wake-ups do not add up over a long answer.
        due = firstDue + pace_.ByteTime() * static_cast<LineClock::rep>(k);
        std::this_thread::sleep_until(due);
        WriteAll(master_, {bytes[k]});
    }
    return due;
}

// The thread starts only once the terminal exists, so DevicePath is settled when this returns
// true.
bool PtySimulator::Start(std::string& error) {
    if (!server_.Open(error)) return false;
    thread_ = std::thread([this] { server_.Serve(stop_); });
    return true;
}

// The thread uses server_ and line_, so it must be joined before they are destroyed. A repeated
// call finds nothing to join, which lets the destructor call this after an explicit Stop.
void PtySimulator::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace lumenor::sim
