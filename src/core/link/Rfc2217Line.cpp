/*
 * Runs the RFC 2217 exchange over another line. Opening keeps a fixed order: the inner line, the
 * negotiation, then the port settings; a failure in the last two closes the inner line again.
 * Received bytes pass through Pump, which splits them into data held in data_, replies added to
 * outbox_ and confirmations struck from unconfirmed_. Pump itself sends nothing, so queued bytes
 * leave with SendNow while the port is being opened or closed, and ahead of the request in Send
 * otherwise.
 */
#include "link/Rfc2217Line.h"

#include <algorithm>
#include <chrono>

namespace lumenor {
namespace {

using namespace telnet;

// How long the port's settings are given to be confirmed; a gateway that does not is used anyway.
constexpr int ConfirmMs = 300;
// What a few bytes of Telnet may take to be handed to the connection.
constexpr int ControlSendMs = 1000;
constexpr std::size_t ReadChunk = 4096;
// A discard reads out what has arrived, to keep the Telnet stream in step; past this much the
// gateway floods, and the rest is dropped unread.
constexpr std::size_t MostDiscarded = 64 * 1024;
// Most of a gateway's own text quoted in a message.
constexpr std::size_t MostQuoted = 80;

Options ClientOptions() {
    return Options{{OptionBinary, OptionComPort, OptionSuppressGoAhead}, {OptionBinary, OptionSuppressGoAhead}};
}

// The port as a serial port of ours is set when it opens.
struct Setting {
    ComPortCommand Command;
    std::uint8_t Value;
};
constexpr Setting PortSettings[] = {
    {SetDataSize, 8},
    {SetParity, ParityNone},
    {SetStopSize, StopBitsOne},
    {SetControl, ControlNoFlow},
    {SetControl, ControlDtrOn},
    {SetControl, ControlRtsOff},
    {PurgeData, PurgeReceived},
};

struct CommandName {
    std::uint8_t Code;
    const char* Name;
};
constexpr CommandName CommandNames[] = {{SetBaudRate, "SET-BAUDRATE"}, {SetDataSize, "SET-DATASIZE"},
                                        {SetParity, "SET-PARITY"},     {SetStopSize, "SET-STOPSIZE"},
                                        {SetControl, "SET-CONTROL"},   {PurgeData, "PURGE-DATA"}};

std::string NameOf(std::uint8_t code) {
    for (const CommandName& n : CommandNames)
        if (n.Code == code) return n.Name;
    return std::to_string(code);
}

// What a gateway wrote as text before it closed, in one line.
std::string Quoted(const std::deque<std::uint8_t>& data) {
    std::string text;
    for (const std::uint8_t b : data) {
        if (text.size() == MostQuoted) break;
        // A run of other bytes becomes one space and leading ones vanish: CR LF "Busy" CR LF "Bye"
        // gives "Busy Bye".
        if (b >= 0x20 && b < 0x7F)
            text.push_back(static_cast<char>(b));
        else if (!text.empty() && text.back() != ' ')
            text.push_back(' ');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

Rfc2217Line::Rfc2217Line(std::unique_ptr<Line> inner, std::string name, int negotiateMs)
    : inner_(std::move(inner)), name_(std::move(name)), negotiateMs_(negotiateMs), options_(ClientOptions()) {
    inner_->SetNotes([this](std::string_view text) { Note(text); });
}

Rfc2217Line::~Rfc2217Line() { Close(); }

// Setting failed_ makes Result and LastError answer from this layer instead of the inner line. The
// constant false lets callers return the call directly.
bool Rfc2217Line::Fail(const std::string& why) {
    failed_ = true;
    lastError_ = name_ + ": " + why;
    inner_->Close();
    open_ = false;
    return false;
}

bool Rfc2217Line::Broken(const LineWait& wait) {
    if (wait.Cancelled()) return Fail("соединение прервано");
    // What the gateway still had to say: one that serves a client at a time tells the next one
    // so, and closes.
    bool readable = true;
    ReadOut(readable);
    const std::string text = Quoted(data_);
    // The inner line's state has to be examined before Fail closes it: it decides between a silent
    // gateway and one that hung up.
    if (readable && !inner_->Lost() && inner_->IsOpen())
        return Fail("шлюз не отвечает на согласование RFC 2217" + (text.empty() ? "" : " (прислал: " + text + ")"));
    return Fail(text.empty() ? "шлюз закрыл соединение" : "шлюз закрыл соединение: " + text);
}

bool Rfc2217Line::Open(const LineWait& wait) {
    // Close comes before the resets because it needs the old open_ state to raise RTS.
    // neverConfirmed_ is not reset, so it carries over to this opening.
    Close();
    failed_ = false;
    lastError_.clear();
    decoder_.Reset();
    options_ = ClientOptions();
    outbox_.clear();
    unconfirmed_.clear();
    confirmedBaud_ = 0;
    if (!inner_->Open(wait)) return false;
    if (!Negotiate(wait)) return false;
    // Set before SetPort, since a break in there goes through Fail, which clears open_ again; the
    // return value then reports it.
    open_ = true;
    SetPort(wait);
    return open_;
}

bool Rfc2217Line::Negotiate(const LineWait& wait) {
    options_.Ask(Will, OptionBinary, outbox_);
    options_.Ask(Do, OptionBinary, outbox_);
    options_.Ask(Will, OptionComPort, outbox_);
    const auto answered = [this] { return options_.Ours(OptionComPort) != Options::State::Asked; };
    if (!SendNow(wait) || !WaitFor(answered, negotiateMs_, wait)) return Broken(wait);
    // WaitFor also returns true when time runs out, so the state is checked again to tell silence
    // from an answer.
    if (!answered()) return Fail("шлюз не отвечает на согласование RFC 2217");
    if (options_.Ours(OptionComPort) != Options::State::On)
        return Fail("шлюз не поддерживает управление портом (RFC 2217)");
    return true;
}

void Rfc2217Line::SetPort(const LineWait& wait) {
    const int baud = inner_->Timing().BitsPerSecond;
    auto bytes = ComPort(SetBaudRate, BaudValue(static_cast<std::uint32_t>(baud)));
    unconfirmed_.push_back(SetBaudRate);
    for (const Setting& s : PortSettings) {
        const auto one = ComPort(s.Command, std::span(&s.Value, 1));
        bytes.insert(bytes.end(), one.begin(), one.end());
        unconfirmed_.push_back(s.Command);
    }
    outbox_.insert(outbox_.end(), bytes.begin(), bytes.end());
    // An empty list counts as settled, and so does one holding only codes missed last time. A
    // gateway that never confirms SetControl costs the full 300 ms at the first opening; the next
    // one ends as soon as the other commands are confirmed.
    const auto settled = [this] {
        return std::all_of(unconfirmed_.begin(), unconfirmed_.end(), [this](std::uint8_t c) {
            return std::find(neverConfirmed_.begin(), neverConfirmed_.end(), c) != neverConfirmed_.end();
        });
    };
    if (!SendNow(wait) || !WaitFor(settled, ConfirmMs, wait)) {
        Broken(wait);
        return;
    }
    neverConfirmed_ = unconfirmed_;
    std::string note = "RFC 2217: порт шлюза: " + std::to_string(baud) + " бит/с, 8 бит, без четности, 1 стоповый бит, "
                       "без управления потоком, DTR вкл., RTS выкл.";
    if (confirmedBaud_ != 0 && confirmedBaud_ != static_cast<std::uint32_t>(baud))
        note += "; шлюз сообщил скорость " + std::to_string(confirmedBaud_) + " бит/с";
    std::string missing;
    for (const std::uint8_t c : unconfirmed_) {
        const std::string name = NameOf(c);
        // SetControl is sent three times and may be left over as often, but is named once.
        if (missing.find(name) == std::string::npos) missing += (missing.empty() ? "" : ", ") + name;
    }
    if (!missing.empty()) note += "; без подтверждения: " + missing;
    if (options_.Ours(OptionBinary) != Options::State::On || options_.Theirs(OptionBinary) != Options::State::On)
        note += "; двоичный режим не согласован";
    Note(note);
}

void Rfc2217Line::Close() {
    if (open_ && inner_->IsOpen() && !inner_->Lost()) {
        // RTS goes up as a serial port of ours leaves it. What has arrived is read first: a
        // connection closed with unread bytes is reset, and the request could be lost with them.
        bool readable = true;
        ReadOut(readable);
        const std::uint8_t rtsOn = ControlRtsOn;
        // Overwrites whatever was queued, such as a purge not yet sent. The result of the send is
        // ignored, since the line closes either way.
        outbox_ = ComPort(SetControl, std::span(&rtsOn, 1));
        SendNow({});
    }
    if (inner_->IsOpen()) inner_->Close();
    open_ = false;
    data_.clear();
    outbox_.clear();
}

bool Rfc2217Line::Pump(std::size_t* bytes) {
    std::vector<std::uint8_t> raw;
    const bool readable = inner_->Take(raw, ReadChunk);
    if (bytes) *bytes = raw.size();
    if (raw.empty()) return readable;
    std::vector<std::uint8_t> data;
    std::vector<Command> commands;
    decoder_.Feed(raw, data, commands);
    data_.insert(data_.end(), data.begin(), data.end());
    for (const Command& c : commands) {
        if (c.Verb == Sb)
            Confirmed(c);
        else
            options_.Receive(c, outbox_);
    }
    return readable;
}

void Rfc2217Line::Confirmed(const Command& command) {
    // A confirmation carries the command's code plus ServerCode, so ServerCode + SetParity comes
    // out as SetParity. Values up to ServerCode are dropped first, which keeps the subtraction
    // from wrapping or giving zero.
    if (command.Option != OptionComPort || command.Value.empty() || command.Value[0] <= ServerCode) return;
    const std::uint8_t code = command.Value[0] - ServerCode;
    if (code == SetBaudRate) confirmedBaud_ = BaudOf(std::span(command.Value).subspan(1));
    if (const auto it = std::find(unconfirmed_.begin(), unconfirmed_.end(), code); it != unconfirmed_.end())
        unconfirmed_.erase(it);
}

bool Rfc2217Line::SendNow(const LineWait& wait) {
    if (outbox_.empty()) return true;
    const std::vector<std::uint8_t> bytes = std::move(outbox_);
    outbox_.clear();
    return inner_->Send(bytes, ControlSendMs, wait).has_value();
}

bool Rfc2217Line::WaitFor(const std::function<bool()>& done, int timeoutMs, const LineWait& wait) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const bool readable = Pump();
        // Whatever a gateway sends before its port is set is no answer: only its start is kept, to
        // quote it.
        if (data_.size() > MostDiscarded) data_.resize(MostDiscarded);
        // Replies go out before done() is tested, so the last one is not left behind. done() is
        // tested before the line's state, so an answer that arrives together with a hang-up can
        // still count.
        if (!SendNow(wait)) return false;
        if (done()) return true;
        if (!readable || inner_->Lost() || wait.Cancelled() || !wait.Keep()) return false;
        const int left = MillisecondsLeft(deadline);
        if (left <= 0) return true;
        inner_->WaitForInput(std::min(left, PortWaitSliceMs), 0);
    }
}

std::size_t Rfc2217Line::ReadOut(bool& readable) {
    std::size_t read = 0, total = 0;
    // The limit is tested after each chunk, on raw bytes with Telnet commands included: sixteen
    // full chunks of 4096 reach 65536 and stop the loop, while a short chunk among them can let
    // total pass it slightly.
    do {
        readable = Pump(&read);
        total += read;
    } while (readable && read > 0 && total < MostDiscarded);
    return total;
}

void Rfc2217Line::Discard() {
    bool readable = true;
    // At the limit the rest is thrown away undecoded, possibly from the middle of a command, so
    // the decoder must start afresh.
    if (ReadOut(readable) >= MostDiscarded) {
        inner_->Discard();
        decoder_.Reset();
    }
    data_.clear();
    const std::uint8_t purge = PurgeReceived;
    const auto bytes = ComPort(PurgeData, std::span(&purge, 1));
    outbox_.insert(outbox_.end(), bytes.begin(), bytes.end());
}

std::optional<Line::TimePoint> Rfc2217Line::Send(std::span<const std::uint8_t> request, int limitMs,
                                                 const LineWait& wait) {
    // Queued replies and the purge go first, in the same send, so the purge cannot drop the answer
    // to this request. If the send fails, they are not queued again.
    std::vector<std::uint8_t> bytes = std::move(outbox_);
    outbox_.clear();
    Escape(request, bytes);
    const auto sent = inner_->Send(bytes, limitMs, wait);
    if (!sent) return sent;
    // The gateway's serial side carries the request alone: the Telnet bytes take none of its time.
    const std::size_t extra = bytes.size() - request.size();
    const int bps = std::max(inner_->Timing().BitsPerSecond, 1);
    // Ten bits a byte, in microseconds: 8 extra bytes at 9600 bit/s move the time back by
    // 80,000,000 / 9600 = 8333. The product is 64-bit because 215 extra bytes would already
    // overflow a 32-bit int.
    return *sent - std::chrono::microseconds(static_cast<std::int64_t>(extra) * 10'000'000 / bps);
}

bool Rfc2217Line::Take(std::vector<std::uint8_t>& into, std::size_t most) {
    const bool readable = Pump();
    const std::size_t n = std::min(most, data_.size());
    into.insert(into.end(), data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(n));
    data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(n));
    // Held data is handed out even after the inner line fails: with 10 bytes held and most at 4,
    // calls yield 4, 4 and 2, and only the next one returns false.
    return readable || n > 0;
}

void Rfc2217Line::WaitForInput(int timeoutMs, int quietMicros) {
    if (!data_.empty()) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The quiet time applies to this first wait only; repeats after a burst of mere commands use 0
    // and what is left of the deadline.
    inner_->WaitForInput(timeoutMs, quietMicros);
    for (;;) {
        if (!Pump() || !data_.empty() || inner_->Lost() || !inner_->IsOpen()) return;
        const int left = MillisecondsLeft(deadline);
        if (left <= 0) return;
        inner_->WaitForInput(left, 0);
    }
}

}  // namespace lumenor
