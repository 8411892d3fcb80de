#pragma once
// A gateway's serial port reached through Telnet COM-port control: a layer over a plain line (a TCP
// connection) that sets the gateway's port as a serial port of ours is set (the line's speed, 8
// data bits, no parity, one stop bit, no flow control, DTR on and RTS off), purges it where a
// serial port purges, and carries the bytes with 0xFF doubled, stripping every Telnet command
// from what it hands up.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "link/Line.h"
#include "link/TelnetCodec.h"

namespace lumenor {

class Rfc2217Line final : public Line {
public:
    // How long a gateway may take to agree on COM-port control before it counts as one that will not.
    static constexpr int NegotiateMs = 3000;

    // name: the address as the person wrote it, for the messages.
    Rfc2217Line(std::unique_ptr<Line> inner, std::string name, int negotiateMs = NegotiateMs);
    ~Rfc2217Line() override;
    Rfc2217Line(const Rfc2217Line&) = delete;
    Rfc2217Line& operator=(const Rfc2217Line&) = delete;

    // Opens the inner line, agrees on binary transfer and COM-port control, then sets the port.
    // A gateway that refuses the control or answers nothing in a few seconds does not open; the
    // settings' confirmations are waited for briefly and never required (some gateways never
    // send one for DTR/RTS, others refuse it).
    bool Open(const LineWait& wait) override;
    // Raises RTS, as a serial port of ours does, and hangs up.
    void Close() override;
    bool IsOpen() const override { return open_ && inner_->IsOpen(); }
    // Drops what has arrived and has the gateway drop what it holds from the meter; that request
    // goes out ahead of the next one.
    void Discard() override;
    std::optional<TimePoint> Send(std::span<const std::uint8_t> request, int limitMs, const LineWait& wait) override;
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override;
    // Waits until data arrives: Telnet commands alone do not end the wait.
    void WaitForInput(int timeoutMs, int quietMicros) override;

    bool Lost() const override { return inner_->Lost(); }
    std::string LostReason() const override { return inner_->LostReason(); }
    PortResult Result() const override { return failed_ ? PortResult::Failed : inner_->Result(); }
    const std::string& LastError() const override { return failed_ ? lastError_ : inner_->LastError(); }
    LineTiming Timing() const override { return inner_->Timing(); }

private:
    // Takes what the inner line holds apart: data is kept for Take, negotiations are answered
    // (the replies wait in outbox_), confirmations of the port's settings are counted. False
    // when the inner line cannot be read; bytes says how many were read.
    bool Pump(std::size_t* bytes = nullptr);
    // Pumps until the inner line holds nothing more or MostDiscarded bytes were read; how many were.
    std::size_t ReadOut(bool& readable);
    void Confirmed(const telnet::Command& command);
    // Pumps until done() or timeoutMs, sending replies as they fall due; false when the inner
    // line was lost or the person gave up.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs, const LineWait& wait);
    bool SendNow(const LineWait& wait);
    bool Negotiate(const LineWait& wait);
    void SetPort(const LineWait& wait);
    // The negotiation ended early: the person gave up, the gateway went quiet or it closed.
    bool Broken(const LineWait& wait);
    bool Fail(const std::string& why);

    std::unique_ptr<Line> inner_;
    std::string name_;
    int negotiateMs_;
    telnet::Decoder decoder_;
    telnet::Options options_;
    std::deque<std::uint8_t> data_;
    std::vector<std::uint8_t> outbox_;  // Telnet bytes for the gateway, sent ahead of the next request
    std::vector<std::uint8_t> unconfirmed_;  // COM-port commands sent and not yet confirmed
    // What the gateway left unconfirmed when last opened: not waited for again, since a gateway
    // that never confirms one would cost every operation the whole wait.
    std::vector<std::uint8_t> neverConfirmed_;
    std::uint32_t confirmedBaud_ = 0;
    bool open_ = false;
    bool failed_ = false;
    std::string lastError_;
};

}  // namespace lumenor
