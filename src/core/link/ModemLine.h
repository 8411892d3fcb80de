#pragma once
// A modem on a serial line that dials the meters' modem for each operation: the line is up once the
// far modem answered ("CONNECT"), and hung up when the operation ends. The AT dialogue goes into the
// exchange log as the line's own words; what the result words mean is in ModemDialogue.h.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/Line.h"
#include "link/ModemDialogue.h"

namespace lumenor {

class ModemLine final : public Line {
public:
    // A modem goes back to its commands only when "+++" comes with this much silence on each
    // side; most modems want one second, set in their register S12.
    static constexpr int GuardMs = 1200;
    // How long a command other than the dial itself may go unanswered while hanging up.
    static constexpr int HangUpReplyMs = 2000;

    struct Dial {
        std::string Name;    // the port as the person chose it, for the messages
        std::string Number;  // ValidDialNumber
        std::string Init;    // ValidModemInit, or empty for none
        int ConnectS = 60;   // the whole dialogue up to "CONNECT"
        int LatencyMs = 0;   // what the modems' network adds to every answer
        // The modem's carrier detect line, where the serial port can read it (nothing when it
        // cannot): once on during a call, its going off means the call is gone.
        std::function<std::optional<bool>()> Carrier;
    };

    ModemLine(std::unique_ptr<Line> serial, Dial dial);
    ~ModemLine() override;
    ModemLine(const ModemLine&) = delete;
    ModemLine& operator=(const ModemLine&) = delete;

    // Opens the serial line and dials: "AT", "ATE0", the init string, "ATD" and the number, within
    // ConnectS. A result word other than the one awaited, no answer in time, or the person giving
    // up ends it unopened, with the reason in LastError.
    bool Open(const LineWait& wait) override;
    // Hangs up a call that is up or still being dialled, then closes the serial line.
    void Close() override;
    bool IsOpen() const override { return serial_->IsOpen(); }
    void Discard() override;
    std::optional<TimePoint> Send(std::span<const std::uint8_t> request, int limitMs, const LineWait& wait) override;
    // The modem's "NO CARRIER" among the received bytes means the call is gone: these bytes are
    // handed out, and the line is lost. So does the carrier detect line going off (WaitForInput).
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override;
    void WaitForInput(int timeoutMs, int quietMicros) override;

    bool Lost() const override { return dropped_ || serial_->Lost(); }
    std::string LostReason() const override;
    PortResult Result() const override;
    const std::string& LastError() const override;
    LineTiming Timing() const override { return {serial_->Timing().BitsPerSecond, dial_.LatencyMs}; }

private:
    enum class Call { None, Dialling, Online };
    enum class Reply { Awaited, Failure, TimedOut, GaveUp, LineFailed };

    // Sends one command line and waits until the modem answers it with `awaited` or a failure
    // word, up to deadline; `word` is the word it answered with.
    Reply Command(const std::string& text, ModemWord awaited, TimePoint deadline, const LineWait& wait,
                  ModemWord& word);
    Reply AwaitWord(ModemWord awaited, TimePoint deadline, const LineWait& wait, ModemWord& word);
    // Hands text to the modem as it stands, noted in the log; false when the serial line failed.
    bool Write(const std::string& text, const LineWait& wait);
    // Reads what the modem sends for ms, noting each line.
    void Listen(int ms);
    // Reads what has arrived into the line reader; false when the serial line failed.
    bool Receive();
    void HangUp();
    // Ends an unfinished open with the reason given, hanging up a call still being dialled.
    bool Fail(const std::string& why);
    // The call is gone (the modem said so, or its carrier went): the line is lost.
    void Drop(const char* why);
    // Looks at the carrier detect line during a call.
    void WatchCarrier();

    std::unique_ptr<Line> serial_;
    Dial dial_;
    Call call_ = Call::None;
    ModemLineReader reader_;
    CarrierWatch carrier_;
    std::vector<std::uint8_t> early_;  // data that came with "CONNECT", handed out first
    bool dropped_ = false;
    bool carrierSeen_ = false;  // the carrier detect line was on during this call
    std::string lostReason_;
    PortResult result_ = PortResult::Ok;
    std::string lastError_;
};

}  // namespace lumenor
