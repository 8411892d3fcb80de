#include "link/MeterLink.h"

#include <algorithm>
#include <vector>

#include "base/ExchangeLog.h"
#include "base/PrintableText.h"
#include "link/CommandTable.h"
#include "link/LineFactory.h"
#include "link/PortNames.h"
#include "link/SecretFields.h"

namespace lumenor {
namespace {

// Why a chosen name makes no line, for the note under the box of a port that cannot be opened.
constexpr char RefusedAddressNote[] = ": адрес линии не распознан";

}  // namespace

std::uint32_t Answer::Address() const {
    return static_cast<std::uint32_t>(At(2) | At(3) << 8 | At(4) << 16 | static_cast<std::uint32_t>(At(5)) << 24);
}

std::uint16_t Answer::Word(std::size_t dataPos) const { return static_cast<std::uint16_t>(Value(dataPos, 2)); }

std::uint32_t Answer::Dword(std::size_t dataPos) const { return static_cast<std::uint32_t>(Value(dataPos, 4)); }

std::uint64_t Answer::Value(std::size_t dataPos, std::size_t size) const {
    std::uint64_t v = 0;
    for (std::size_t i = size; i-- > 0;) v = v << 8 | Byte(dataPos + i);
    return v;
}

int ProgressPercent(std::uint32_t elapsed, std::uint32_t limit) {
    if (limit == 0) return 100;
    const std::uint64_t scaled = static_cast<std::uint64_t>(elapsed) * 100;
    std::uint64_t q = scaled / limit;
    const std::uint64_t twice = (scaled % limit) * 2;
    if (twice > limit || (twice == limit && (q & 1))) ++q;
    return static_cast<int>(std::min<std::uint64_t>(q, 1000000));
}

bool AnswerAddressFits(const MeterTarget& target, std::uint8_t code, std::span<const std::uint8_t> data,
                       std::uint32_t answerAddress) {
    const std::uint32_t expected = target.Kind == KindSerial   ? target.Address
                                   : target.Kind == KindSystem ? target.AnswerSerial
                                                               : 0;
    if (expected == 0 || answerAddress == expected) return true;
    const CommandInfo* info = FindCommand(code);
    if (!info || info->From != AnswerFrom::NewSerial || data.size() < NewSerialPos + 4) return false;
    const std::uint8_t* n = data.data() + NewSerialPos;
    return answerAddress == (n[0] | n[1] << 8 | n[2] << 16 | static_cast<std::uint32_t>(n[3]) << 24);
}

MeterLink::MeterLink(const LineSettings& line, UserInterface& ui, std::string logName)
    : line_(line), ui_(ui), logName_(std::move(logName)) {}

MeterLink::~MeterLink() = default;

void MeterLink::WaitOnLine(lumenor::Line& line, int timeoutMs, int quietMicros) {
    line.WaitForInput(timeoutMs, quietMicros);
}

void MeterLink::UseLine(std::unique_ptr<lumenor::Line> line) {
    carrier_ = std::move(line);
    lineHandedIn_ = carrier_ != nullptr;
}

StartResult MeterLink::Start() {
    const std::string name = ChosenPortName(line_);
    if (name.empty()) return {StartOutcome::NoPort, {}, {}};
    // A log that would be refused at its first line refuses the operation before anything is sent.
    if (std::string refusal = ExchangeLogRefusal(logName_); !refusal.empty())
        return {StartOutcome::LogRefused, name, std::move(refusal)};
    Mass.fill(0);
    inHand_.clear();
    const std::optional<LineAddress> address = ParseLineAddress(name);
    if (!lineHandedIn_) carrier_ = address ? makeLine_(*address, line_) : nullptr;
    if (carrier_) carrier_->SetNotes([this](std::string_view text) { Note(text); });
    const LineWait wait{[this] { return wait_->KeepWaiting(); }, [this] { return wait_->Cancelled(); }};
    if (!carrier_ || !carrier_->Open(wait))
        return {StartOutcome::LineNotOpened, name, carrier_ ? carrier_->LastError() : name + RefusedAddressNote};
    return {StartOutcome::Open, name, {}};
}

bool MeterLink::Stop() {
    // The close runs on every way out of an operation, unwinding included: a log that cannot be
    // written (told by the exchanges before) costs these bytes only, never the close.
    try {
        if (PortOpen()) TakeLateBytes();
    } catch (const LogError&) {
    }
    if (carrier_) carrier_->Close();
    return true;
}

void MeterLink::ForgetLateAnswers() {
    late_ = {};
    unanswered_.reset();
}

void MeterLink::TakeLateBytes() {
    std::vector<std::uint8_t> late;
    std::size_t waiting = 0;
    std::uint8_t byte = 0;
    // Bounded like a receive: a line that floods on is purged as before.
    while (late.size() < ReceiveLimit && TakeByte(byte, waiting)) late.push_back(byte);
    if (!late.empty()) {
        if (!groupBegun_) Log(true, {}, {});
        Log(false, LogDirection::Answer, late, EchoLogMask(late, sentRequest_, sentRequestMask_));
        if (unanswered_ && HoldsLateAnswer(late)) late_ = {late_.Count + 1, unanswered_->Code, unanswered_->LimitMs};
    }
    unanswered_.reset();
}

bool MeterLink::HoldsLateAnswer(std::span<const std::uint8_t> late) const {
    const Unanswered& u = *unanswered_;
    // The answer may have begun within the limit: its first bytes are in the wait's buffer.
    std::vector<std::uint8_t> bytes(Mass.begin(), Mass.begin() + static_cast<std::ptrdiff_t>(u.Received));
    Answer a;
    for (const std::uint8_t b : late) {
        bytes.push_back(b);
        const std::uint32_t result = CheckInBuffer(bytes, a.DataLength, a.Bytes, a.Length);
        // The answer or the meter's refusal (its command code with the error bit).
        if (StateOf(result) == Complete && (a.At(CommandPos) & 0x7F) == u.Code &&
            AnswerAddressFits(u.Target, u.Code, u.Data, a.Address()))
            return true;
    }
    return false;
}

void MeterLink::Note(std::string_view text) {
    AppendLogNote(logName_, text, ui_.CurrentTime());
}

void MeterLink::Log(bool emptyLine, LogDirection direction, std::span<const std::uint8_t> bytes,
                    std::span<const std::uint8_t> hidden) {
    const TDateTime stamp = ui_.CurrentTime();
    AppendLog(logName_, emptyLine, LogLabel(direction), bytes, stamp, hidden);
    groupBegun_ = emptyLine;
    if (observer_ && !emptyLine) observer_->Logged({direction == LogDirection::Request, bytes, hidden, stamp});
}

bool MeterLink::SendRequest(std::uint8_t kind, std::uint32_t address, std::uint8_t code,
                            std::span<const std::uint8_t> data, int limitMs) {
    const std::vector<std::uint8_t> plain = BuildPlainFrame(kind, address, code, data);
    std::vector<std::uint8_t> encoded;
    std::vector<std::size_t> origins;
    CheckOutBuffer(plain, data.size(), encoded, &origins);
    const bool sent = WriteBytes(encoded, limitMs);
    sentRequestMask_ = RequestLogMask(code, data.size(), origins);
    sentRequest_ = std::move(encoded);
    Log(false, LogDirection::Request, sentRequest_, sentRequestMask_);
    return sent;
}

bool MeterLink::TakeByte(std::uint8_t& byte, std::size_t& inHand) {
    if (inHand_.empty() && !carrier_->Take(inHand_, ReceiveLimit)) return false;
    inHand = inHand_.size();
    if (inHand_.empty()) return false;
    byte = inHand_.front();
    inHand_.erase(inHand_.begin());
    return true;
}

void MeterLink::Discard() {
    inHand_.clear();
    carrier_->Discard();
}

bool MeterLink::WriteBytes(std::span<const std::uint8_t> bytes, int limitMs) {
    TakeLateBytes();
    Discard();
    // A wedged adapter must not hold the operation: every wait on the line is bounded, and the
    // wait dialog's button (or Ctrl+C) is looked at between its slices.
    const LineWait wait{[this] { return wait_->KeepWaiting(); }, [this] { return wait_->Cancelled(); }};
    // The answer's time limit starts when the line returns: a serial port returns once the bytes
    // have left.
    return carrier_->Send(bytes, limitMs, wait).has_value();
}

ExchangeResult MeterLink::Exchange(const ExchangeRequest& request, Answer& answer) {
    Log(true, {}, {});
    if (!PortOpen()) return {ExchangeOutcome::NoPort, request.Code};
    const MeterTarget& to = request.Target;
    const ExchangeResult result = SendRequest(to.Kind, to.Address, request.Code, request.Data, request.TimeoutMs)
                                      ? ReceiveAnswer(request, answer)
                                      : Failure(request.Code);
    if (observer_) observer_->Ended(result);
    return result;
}

ExchangeResult MeterLink::ReceiveAnswer(const ExchangeRequest& request, Answer& answer) {
    answer = Answer{};
    // A frame ended by another meter (a late answer on a shared line) is not this one's: skipped
    // like an echo, with the wait going on.
    const auto fromOther = [&] {
        return !AnswerAddressFits(request.Target, request.Code, request.Data, answer.Address());
    };
    std::size_t received = 0;
    std::uint32_t result = 0;
    bool done = false;
    // A gateway or a modem's network adds its own delay to the meter's.
    const std::uint32_t limit =
        static_cast<std::uint32_t>(std::max(request.TimeoutMs, 0) + std::max(carrier_->Timing().LatencyMs, 0));
    const std::uint32_t start = ui_.TickCount();
    std::uint32_t elapsed = 0;
    std::chrono::steady_clock::time_point lastByteTaken{};
    do {
        std::size_t waiting = 0;
        bool gotByte = false;
        if (TakeByte(Mass[received], waiting)) {
            lastByteTaken = std::chrono::steady_clock::now();
            gotByte = true;
            ++received;
            result = CheckInBuffer(std::span(Mass.data(), received), answer.DataLength, answer.Bytes,
                                   answer.Length);
            const bool ended = StateOf(result) == Complete || StateOf(result) == BadChecksum;
            if (ended && fromOther()) {
                result = 0;
            } else {
                if (result == Complete && answer.At(CommandPos) == request.Code) done = true;
                if (HasErrorFlag(result) && ended) break;
            }
        }
        if (received >= ReceiveLimit) break;
        if (!gotByte && PortLost()) break;  // nothing more can come
        elapsed = ui_.TickCount() - start;
        if (!wait_->Progress(std::min(ProgressPercent(elapsed, limit), 100))) break;
        // Having taken the last byte in hand, wait at once: the port wakes us for the next one, and
        // asking it again first would only cost a call per byte.
        if ((!gotByte || waiting <= 1) && !done && elapsed < limit)
            waitForBytes_(*carrier_, static_cast<int>(std::min<std::uint32_t>(WaitSliceMs, limit - elapsed)),
                          QuietMicros(received, lastByteTaken));
    } while (!done && elapsed < limit);
    if (received > 0) {
        const std::span<const std::uint8_t> bytes(Mass.data(), received);
        Log(false, LogDirection::Answer, bytes, EchoLogMask(bytes, sentRequest_, sentRequestMask_));
    }
    if (done) return {ExchangeOutcome::Done, request.Code};
    const ExchangeResult failure = Failure(request.Code, result);
    if (failure.Outcome == ExchangeOutcome::NoAnswer)
        unanswered_ = Unanswered{request.Code, {request.Data.begin(), request.Data.end()}, request.Target,
                                 request.TimeoutMs, received};
    return failure;
}

ExchangeResult MeterLink::Failure(std::uint8_t code, std::uint32_t decoderResult) const {
    if (decoderResult > 0xFF)
        return {ExchangeOutcome::DeviceError, code, static_cast<std::uint16_t>(decoderResult >> 8)};
    if (PortLost()) return {ExchangeOutcome::PortLost, code, 0, LostPortNote()};
    if (wait_->Cancelled()) return {ExchangeOutcome::Cancelled, code};
    return {ExchangeOutcome::NoAnswer, code};
}

int MeterLink::QuietMicros(std::size_t received, std::chrono::steady_clock::time_point lastByteTaken) const {
    // Before the first byte the meter's think time is unknown, and a line without pacing (a
    // simulator) brings whole answers at once: sleeping starts once an answer is under way.
    if (received == 0) return 0;
    const std::size_t least = std::min(LeastBytesToAnswerEnd(std::span(Mass.data(), received)),
                                       ReceiveLimit - std::min(received, ReceiveLimit));
    // The last of those bytes cannot come sooner than the others' time on the line after the
    // first; one more byte time is left over for an adapter that passes bytes on in bursts.
    if (least <= 2) return 0;
    const auto bitsPerSecond = static_cast<std::size_t>(carrier_->Timing().BitsPerSecond);
    const auto quiet = static_cast<long long>((least - 2) * 10 * 1'000'000 / bitsPerSecond);  // 10 bits a byte
    const auto gone = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                            lastByteTaken).count();
    return static_cast<int>(std::max(quiet - gone, 0LL));
}

std::string MeterLink::LostPortNote() const {
    return carrier_ ? PrintableText(carrier_->LostReason()) : std::string();
}

ExchangeResult MeterLink::SendGroup(std::uint16_t groupAddress, std::uint8_t code, std::span<const std::uint8_t> data) {
    Log(true, {}, {});
    if (!PortOpen()) return {ExchangeOutcome::NoPort, code};
    const bool sent = SendRequest(KindGroup, groupAddress, code, data, line_.MaxTimeout);
    // Nobody answers a group request: its exchange ends as it leaves.
    if (observer_) observer_->Ended({sent ? ExchangeOutcome::Done : ExchangeOutcome::PortLost, code});
    return sent ? ExchangeResult{ExchangeOutcome::Done, code} : Failure(code);
}

ExchangeResult MeterLink::SendRaw(std::span<const std::uint8_t> bytes) {
    if (!PortOpen()) return {ExchangeOutcome::NoPort};
    const bool sent = WriteBytes(bytes, line_.MaxTimeout);
    Log(false, LogDirection::Request, bytes);
    return sent ? ExchangeResult{ExchangeOutcome::Done} : Failure(0);
}

}  // namespace lumenor
