#pragma once
// The request/answer exchange with the meter: one routine that every command goes through, with
// the exchange log, the time limit and the wait's progress and button (through ExchangeWait). It
// sends to the target it is given and says how the exchange ended; what to do about a failure (try
// again, which box to show) is for the caller's retry loop. The link shows nothing itself; its
// user interface is its clock.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ExchangeLog.h"
#include "base/UserInterface.h"
#include "link/Exchange.h"
#include "link/ExchangeObserver.h"
#include "link/ExchangeWait.h"
#include "link/Line.h"
#include "link/LineFactory.h"
#include "link/LineSettings.h"
#include "link/StartResult.h"

namespace lumenor {

class MeterLink {
public:
    static constexpr std::size_t ReceiveLimit = 1024;
    // Longest sleep between looks at the wait dialog (its progress and button) while no byte comes;
    // a byte ends the sleep at once. Each look costs a wake-up, so they come no more often than needed.
    static constexpr int WaitSliceMs = 20;
    // How the receive loop waits between polls when nothing arrived; WaitOnLine unless swapped.
    using WaitFunction = void (*)(lumenor::Line& line, int timeoutMs, int quietMicros);
    static void WaitOnLine(lumenor::Line& line, int timeoutMs, int quietMicros);

    MeterLink(const LineSettings& line, UserInterface& ui, std::string logName);
    ~MeterLink();
    MeterLink(const MeterLink&) = delete;
    MeterLink& operator=(const MeterLink&) = delete;

    // Opens the chosen port for one operation, or says why it did not: no port chosen, the
    // exchange log would refuse its lines (nothing is sent then), or the line would not open. The
    // line is made afresh from the address the settings name (MakeLine), unless one was handed in.
    StartResult Start();
    // A line to use instead of the one the settings name (a test's, say), for every operation.
    void UseLine(std::unique_ptr<lumenor::Line> line);
    // What makes the line from the chosen address for each operation: MakeLine, unless the front
    // end adds a carrier of its own (the demonstration's meters in memory behind a name).
    using LineMaker = std::function<std::unique_ptr<lumenor::Line>(const LineAddress&, const LineSettings&)>;
    void SetLineMaker(LineMaker maker) { makeLine_ = std::move(maker); }
    // Logs what has arrived since the last exchange (without waiting for more), then closes the
    // port; always true, and never throws.
    bool Stop();

    // One request to request.Target and its answer. Done when a complete, correctly summed answer
    // with the request's command code came in time from the meter addressed; answer then holds it.
    // Frames that are not that answer (an echo, another command's, another meter's) are logged
    // with the rest of the received bytes and skipped.
    ExchangeResult Exchange(const ExchangeRequest& request, Answer& answer);
    // A group request: written and logged, never answered. Done once the port took it; NoPort when
    // none is open, PortLost (with the reason) when the port went away taking it.
    ExchangeResult SendGroup(std::uint16_t groupAddress, std::uint8_t code, std::span<const std::uint8_t> data);

    // Bytes that are no frame (the end of the clock calibration mode): purged, written and
    // logged as a request. Ends as SendGroup does.
    ExchangeResult SendRaw(std::span<const std::uint8_t> bytes);

    bool IsOpen() const { return carrier_ && carrier_->IsOpen(); }
    // The port went away during this operation (an adapter pulled): every further command fails
    // at once, and the next operation meets the error of opening it.
    bool PortLost() const { return carrier_ && carrier_->Lost(); }
    // Why the port was given up, for a note to the person.
    std::string LostPortNote() const;

    const LineSettings& Line() const { return line_; }
    const std::string& LogName() const { return logName_; }
    void SetLogName(std::string name) { logName_ = std::move(name); }
    // A benchmark swaps in a wait that returns at once, to show what a spinning loop would cost.
    void SetWaitForBytes(WaitFunction wait) { waitForBytes_ = wait; }
    // How the waits on the line look at the person; nobody waits unless set. Not owned.
    void SetWait(ExchangeWait& wait) { wait_ = &wait; }
    // Shown every request and answer line after it is logged; nullptr for none. Not owned.
    void SetObserver(ExchangeObserver* observer) { observer_ = observer; }

    // Answers that came whole, but only after their request's time limit: found among the bytes
    // that arrived after an exchange had ended unanswered, taken off the port before the next
    // request's purge or the close.
    struct LateAnswers {
        int Count = 0;
        std::uint8_t Code = 0;  // the command and the time limit of the last of them
        int LimitMs = 0;
    };
    const LateAnswers& Late() const { return late_; }
    // A new operation counts afresh; bytes still to come for an earlier one's request are logged
    // but not counted.
    void ForgetLateAnswers();

private:
    // A request that the time limit left unanswered, and how many bytes its wait had received.
    struct Unanswered {
        std::uint8_t Code = 0;
        std::vector<std::uint8_t> Data;
        MeterTarget Target;
        int LimitMs = 0;
        std::size_t Received = 0;
    };

    bool PortOpen() const { return IsOpen() && !PortLost(); }
    // The next received byte, and how many were in hand with it: taken off the line a burst at a
    // time. False when none has arrived or the line cannot be read.
    bool TakeByte(std::uint8_t& byte, std::size_t& inHand);
    // Drops what was received, in hand and on the line.
    void Discard();
    // What has arrived since the last exchange, taken without waiting and logged as received
    // bytes (an echo of the last request among them masked as in the answer line), in a group of
    // lines of their own unless an exchange's group has just begun. Unseen, a purge or the close
    // would discard them: the answer of a meter that answers after the limit among them.
    void TakeLateBytes();
    // Whether an answer to the unanswered request ends among its wait's bytes followed by these.
    bool HoldsLateAnswer(std::span<const std::uint8_t> late) const;
    // A line of the carrier's own words in the log.
    void Note(std::string_view text);
    void Log(bool emptyLine, LogDirection direction, std::span<const std::uint8_t> bytes,
             std::span<const std::uint8_t> hidden = {});
    // Purges and hands the whole request to the line, which sends it within limitMs plus the
    // bytes' own time on the line. False when the line did not take them in time (it is then given
    // up as lost) or the person cancelled meanwhile.
    bool WriteBytes(std::span<const std::uint8_t> bytes, int limitMs);
    // Encodes, writes and logs the request; false as for WriteBytes.
    bool SendRequest(std::uint8_t kind, std::uint32_t address, std::uint8_t code,
                     std::span<const std::uint8_t> data, int limitMs);
    // Waits for the answer to the request just sent, until it came, the limit passed, the person
    // cancelled or the port went away; logs what came.
    ExchangeResult ReceiveAnswer(const ExchangeRequest& request, Answer& answer);
    // How long the receive loop may sleep before it looks at the port again, knowing the answer
    // begun in the first `received` bytes of the buffer cannot have ended by then: its remaining
    // bytes are all still to come, one line byte time apart at the least, counted from the moment
    // the last of them was taken off the port (time spent since, on the wait dialog say, is gone).
    int QuietMicros(std::size_t received, std::chrono::steady_clock::time_point lastByteTaken) const;
    // How an exchange that did not end with the answer ended.
    ExchangeResult Failure(std::uint8_t code, std::uint32_t decoderResult = 0) const;

    const LineSettings& line_;
    UserInterface& ui_;
    std::string logName_;
    std::unique_ptr<lumenor::Line> carrier_;
    bool lineHandedIn_ = false;
    LineMaker makeLine_ = MakeLine;
    // Bytes taken off the line and not yet looked at: handed out before anything more is taken,
    // dropped by a purge.
    std::vector<std::uint8_t> inHand_;
    std::array<std::uint8_t, ReceiveLimit> Mass{};  // received bytes of the current exchange
    WaitFunction waitForBytes_ = WaitOnLine;
    ExchangeObserver* observer_ = nullptr;
    NobodyWaits nobody_;
    ExchangeWait* wait_ = &nobody_;
    // The last request sent and how its log line hides secrets: an echo of it among the answer's
    // bytes is logged the same way.
    std::vector<std::uint8_t> sentRequest_;
    std::vector<std::uint8_t> sentRequestMask_;
    std::optional<Unanswered> unanswered_;
    LateAnswers late_;
    bool groupBegun_ = false;  // the last line logged was an exchange's empty line
};

// elapsed × 100 ÷ limit rounded to the nearest integer, halves to even.
int ProgressPercent(std::uint32_t elapsed, std::uint32_t limit);

// Whether an answer carrying this address can be the answer to a request to target with this
// command and data. Any address can when the request was the check to address 0 that asks
// whichever meter is there for its serial number, or went by system number before the check told
// the meter's serial number; a meter given a new serial number answers under it, or refuses under
// its old one.
bool AnswerAddressFits(const MeterTarget& target, std::uint8_t code, std::span<const std::uint8_t> data,
                       std::uint32_t answerAddress);

}  // namespace lumenor
