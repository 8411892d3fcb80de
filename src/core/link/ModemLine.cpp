/*
 * Lays a dialled modem call over another serial line. Open talks the modem through its setup and
 * the dial by way of Command and AwaitWord; once online, Send, Take and WaitForInput pass to the
 * serial line, while Take and WatchCarrier look for the end of the call. Drop marks that end in
 * dropped_, which stops Send at once and Take as soon as early_ is empty. call_ tells Close
 * whether there is a call to hang up before the port is closed.
 */
#include "link/ModemLine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "link/BoundedCall.h"

namespace lumenor {
namespace {

constexpr char CommandNote[] = "команда модему: ";
constexpr char ReplyNote[] = "ответ модема: ";
constexpr char DroppedNote[] = "модем: связь прервана (NO CARRIER)";
constexpr char CarrierGoneNote[] = "модем: связь прервана (нет несущей, DCD)";
// A command line is a few bytes: a modem that does not take them in this time is not there.
constexpr int CommandSendMs = 1000;

// A view into text, not a copy: text has to outlive its use.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

ModemLine::ModemLine(std::unique_ptr<Line> serial, Dial dial) : serial_(std::move(serial)), dial_(std::move(dial)) {}

ModemLine::~ModemLine() { Close(); }

std::string ModemLine::LostReason() const { return dropped_ ? lostReason_ : serial_->LostReason(); }

// A dial can fail over a serial line that itself works, so the dialogue's own failure goes first.
PortResult ModemLine::Result() const { return result_ != PortResult::Ok ? result_ : serial_->Result(); }

const std::string& ModemLine::LastError() const { return lastError_.empty() ? serial_->LastError() : lastError_; }

bool ModemLine::Open(const LineWait& wait) {
    // Before the resets below: Close reads dropped_ and call_ of the previous call to decide
    // whether to hang up.
    Close();
    dropped_ = false;
    lostReason_.clear();
    result_ = PortResult::Ok;
    lastError_.clear();
    reader_ = {};
    carrier_.Reset();
    early_.clear();
    if (!serial_->Open(wait)) return false;
    // One deadline for all the steps, not one each: with ConnectS 60, if "AT" and "ATE0" take 3 s
    // together, the dial has 57 s left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(dial_.ConnectS);
    std::vector<std::pair<std::string, ModemWord>> steps = {{"AT", ModemWord::Ok}, {"ATE0", ModemWord::Ok}};
    if (!dial_.Init.empty()) steps.emplace_back(dial_.Init, ModemWord::Ok);
    steps.emplace_back("ATD" + dial_.Number, ModemWord::Connect);
    for (const auto& [text, awaited] : steps) {
        ModemWord word = ModemWord::Other;
        switch (Command(text, awaited, deadline, wait, word)) {
            case Reply::Awaited: break;
            case Reply::Failure:
                return Fail("модем ответил " + std::string(ModemWordText(word)) + " на " + text + ": " +
                            std::string(ModemFailureMeaning(word)));
            case Reply::TimedOut:
                return Fail("модем не ответил на " + text + " за " + std::to_string(dial_.ConnectS) + " с");
            case Reply::GaveUp: return Fail("набор номера прерван");
            case Reply::LineFailed: return Fail(serial_->Lost() ? serial_->LostReason() : serial_->LastError());
        }
    }
    call_ = Call::Online;
    carrierSeen_ = false;
    // Bytes behind the "CONNECT" line are already the far end's data. From here on Take reads the
    // serial line past reader_, so they would be lost if left there.
    early_ = reader_.TakeRest();
    // These bytes go through the watch too, since "NO CARRIER" may begin here and end in the first
    // Take. Even when the call is dropped here Open succeeds: the loss shows in Lost, and Take
    // still hands out early_.
    if (carrier_.Feed(early_)) Drop(DroppedNote);
    // Needs call_ set to Online, or it returns without looking. A carrier that is on now counts as
    // seen from the start.
    WatchCarrier();
    return true;
}

bool ModemLine::Fail(const std::string& why) {
    result_ = PortResult::Failed;
    // The serial line's own failure already names its device.
    lastError_ = why.rfind(dial_.Name, 0) == 0 ? why : dial_.Name + ": " + why;
    // Hangs up only if the dial was sent and no failure word came back, as after a timeout or a
    // cancelled wait; after BUSY call_ is None and the port is just closed.
    Close();
    return false;
}

ModemLine::Reply ModemLine::Command(const std::string& text, ModemWord awaited, TimePoint deadline,
                                    const LineWait& wait, ModemWord& word) {
    if (!Write(text + "\r", wait)) return Reply::LineFailed;
    // Set before the wait, so that a dial that times out or is given up is hung up by Close.
    if (awaited == ModemWord::Connect) call_ = Call::Dialling;
    return AwaitWord(awaited, deadline, wait, word);
}

ModemLine::Reply ModemLine::AwaitWord(ModemWord awaited, TimePoint deadline, const LineWait& wait, ModemWord& word) {
    for (;;) {
        // Lines already received are judged before the clock, so an answer that is in hand counts
        // even if the deadline has just passed.
        while (const std::optional<std::string> line = reader_.Next()) {
            Note(ReplyNote + *line);
            word = ParseModemReply(*line).Word;
            // The far end refusing the call leaves the modem idle again.
            if (IsModemFailure(word)) call_ = Call::None;
            // Other awaited: whatever word the modem ends the command with.
            const bool ends = awaited == ModemWord::Other ? word != ModemWord::Other : word == awaited;
            // Checked before the failure words: HangUp awaits Other, and for it "NO CARRIER" or
            // "ERROR" ends the command just as "OK" does.
            if (ends) return Reply::Awaited;
            if (IsModemFailure(word)) return Reply::Failure;
            // An echo, "RING", an identification: the answer is still to come.
        }
        const int left = MillisecondsLeft(deadline);
        if (left == 0) return Reply::TimedOut;
        if (wait.Cancelled() || !wait.Keep()) return Reply::GaveUp;
        // Waits in slices of at most PortWaitSliceMs, so that a cancelled operation is noticed
        // between them.
        serial_->WaitForInput(std::min(left, PortWaitSliceMs), 0);
        if (!Receive()) return Reply::LineFailed;
    }
}

bool ModemLine::Write(const std::string& text, const LineWait& wait) {
    std::string shown = text;
    while (!shown.empty() && shown.back() == '\r') shown.pop_back();
    Note(CommandNote + shown);
    return serial_->Send(Bytes(text), CommandSendMs, wait).has_value();
}

bool ModemLine::Receive() {
    std::vector<std::uint8_t> bytes;
    if (!serial_->Take(bytes, 256)) return false;
    reader_.Feed(bytes);
    return true;
}

void ModemLine::Listen(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (int left = ms; left > 0; left = MillisecondsLeft(until)) {
        serial_->WaitForInput(std::min(left, PortWaitSliceMs), 0);
        if (!Receive()) return;
        while (const std::optional<std::string> line = reader_.Next()) Note(ReplyNote + *line);
    }
}

void ModemLine::HangUp() {
    // Bounded and deaf to the person: a Ctrl+C that ended the operation must still hang up.
    const LineWait plain{};
    // The silence required before "+++"; without it the modem would take the three characters for
    // call data.
    std::this_thread::sleep_for(std::chrono::milliseconds(GuardMs));
    // Call data that came in during the pause, and any half line in reader_, must not be read as
    // the modem's answer.
    serial_->Discard();
    reader_ = {};
    if (!Write("+++", plain)) return;
    // The silence after "+++", which also takes in the modem's "OK" to it, so that this word is
    // not mistaken for the answer to "ATH".
    Listen(GuardMs);
    ModemWord word = ModemWord::Other;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(HangUpReplyMs);
    // The outcome is not used, as Close shuts the port either way. The waits add up to about 1200
    // + 1200 + 2000 = 4400 ms, besides the time for sending.
    Command("ATH", ModemWord::Other, deadline, plain, word);
}

void ModemLine::Close() {
    // Makes a repeated Close harmless, such as the destructor's after an explicit one. The reasons
    // for a loss or failure are kept until the next Open.
    if (!serial_->IsOpen()) return;
    if (call_ != Call::None && !dropped_ && !serial_->Lost()) HangUp();
    call_ = Call::None;
    early_.clear();
    serial_->Close();
}

void ModemLine::Discard() {
    // Otherwise Take would hand out these old bytes as the answer to the next request.
    early_.clear();
    serial_->Discard();
}

std::optional<Line::TimePoint> ModemLine::Send(std::span<const std::uint8_t> request, int limitMs,
                                               const LineWait& wait) {
    if (dropped_) return std::nullopt;
    return serial_->Send(request, limitMs, wait);
}

bool ModemLine::Take(std::vector<std::uint8_t>& into, std::size_t most) {
    if (dropped_ && early_.empty()) return false;
    if (!early_.empty()) {
        // With 25 early bytes and most = 10, three calls give 10, 10 and 5; the serial line is
        // read only after that. Open has already fed these bytes to carrier_.
        const auto given = static_cast<std::ptrdiff_t>(std::min(most, early_.size()));
        into.insert(into.end(), early_.begin(), early_.begin() + given);
        early_.erase(early_.begin(), early_.begin() + given);
        return true;
    }
    const std::size_t before = into.size();
    if (!serial_->Take(into, most)) return false;
    // Only the newly added bytes: if into held 30 and 12 arrive, the watch gets those 12. Feeding
    // it the older ones again would break up a word that comes in pieces.
    if (carrier_.Feed(std::span(into).subspan(before))) Drop(DroppedNote);
    return true;
}

void ModemLine::Drop(const char* why) {
    dropped_ = true;
    // Keeps Close from sending "+++" and "ATH" for a call that is already gone. The serial line
    // itself stays open until Close.
    call_ = Call::None;
    lostReason_ = dial_.Name + ": " + why;
    Note(why);
}

void ModemLine::WatchCarrier() {
    if (!dial_.Carrier || dropped_ || call_ != Call::Online) return;
    const std::optional<bool> on = dial_.Carrier();
    // An unreadable line is neither on nor off, and carrierSeen_ stays as it was.
    if (!on) return;
    // A cable without the line, or a modem told to hold it off, never shows it on: only a carrier
    // once seen can go.
    if (*on) carrierSeen_ = true;
    else if (carrierSeen_) Drop(CarrierGoneNote);
}

void ModemLine::WaitForInput(int timeoutMs, int quietMicros) {
    WatchCarrier();
    // With early bytes in hand there is input already; waiting on the serial line would only delay
    // it.
    if (dropped_ || !early_.empty()) return;
    serial_->WaitForInput(timeoutMs, quietMicros);
}

}  // namespace lumenor
