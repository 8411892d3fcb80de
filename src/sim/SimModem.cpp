/*
 * Plays the modem between a program and the simulated meters as a small state machine. Depending
 * on the state, bytes from the program are command text, the end of an unanswered dial or call
 * data, and the meters' answers pass only during a call. Three pluses arm an escape that is
 * settled later, by Tick or by the program's next bytes, so Tick has to run while the line is
 * quiet or the "OK" waits for those bytes. The chosen fault acts at the dial or, for a drop, on a
 * counted answer.
 */
#include "SimModem.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lumenor::sim {
namespace {

struct FaultName {
    const char* Name;
    ModemFault Fault;
    const char* Word;  // the dial's answer; nullptr when it is none
};

// The same rows serve the parsing of a name and the dial. A null word means the dial does not fail
// with a text: silent leaves it unanswered, drop lets it connect and strikes later.
constexpr FaultName Faults[] = {
    {"busy", ModemFault::Busy, "BUSY"},
    {"noanswer", ModemFault::NoAnswer, "NO ANSWER"},
    {"nodialtone", ModemFault::NoDialtone, "NO DIALTONE"},
    {"nocarrier", ModemFault::NoCarrier, "NO CARRIER"},
    {"error", ModemFault::Error, "ERROR"},
    {"silent", ModemFault::Silent, nullptr},
    {"drop", ModemFault::Drop, nullptr},
};

void Say(std::vector<std::uint8_t>& to, const std::string& word) {
    const std::string text = "\r\n" + word + "\r\n";
    to.insert(to.end(), text.begin(), text.end());
}

// ModemFault::None has no row and gives nullptr, which lets Dial go on to connect.
const FaultName* Find(ModemFault fault) {
    const auto* it = std::find_if(std::begin(Faults), std::end(Faults), [&](const FaultName& f) { return f.Fault == fault; });
    return it == std::end(Faults) ? nullptr : it;
}

}  // namespace

std::optional<ModemOptions> ParseModemFault(const std::string& text) {
    const std::size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    const auto* f = std::find_if(std::begin(Faults), std::end(Faults), [&](const FaultName& x) { return name == x.Name; });
    if (f == std::end(Faults)) return std::nullopt;
    ModemOptions options{f->Fault};
    if (colon == std::string::npos) return options;
    // Only drop takes a number: "drop:3" sets DropAnswer to 3 and plain "drop" keeps 1, while
    // "busy:2", "drop:", "drop:0" and "drop:3x" are refused.
    if (f->Fault != ModemFault::Drop) return std::nullopt;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, options.DropAnswer);
    if (ec != std::errc() || end != last || options.DropAnswer < 1) return std::nullopt;
    return options;
}

SimModem::Heard SimModem::FromProgram(std::span<const std::uint8_t> bytes, LineClock::time_point at) {
    Heard heard;
    // Settles a pending "+++" before the new bytes are looked at. If the guard time has passed
    // they are read as commands; if they came too early, the pluses were ordinary data and the
    // count starts again.
    if (state_ == State::Online && pluses_ == 3 && !Escaped(at, heard.ToProgram)) pluses_ = 0;
    for (const std::uint8_t b : bytes) {
        if (state_ == State::Dialling) {
            // Any key ends a dial under way, as on every modem.
            state_ = State::Command;
            Say(heard.ToProgram, "NO CARRIER");
            continue;
        }
        if (state_ == State::Command) {
            CommandByte(b, heard);
            continue;
        }
        // "+++" counts only after a guard time of silence, and only as the first bytes after it.
        const bool quietBefore = at - lastData_ >= Guard;
        // Bytes of one batch share the same time, so in "a+++" the pluses find no silence before
        // them and stay data. A fourth plus in a row clears the count as well.
        if (b == '+' && pluses_ < 3 && (pluses_ > 0 || quietBefore)) {
            ++pluses_;
            plusAt_ = at;
        } else {
            pluses_ = 0;
        }
        lastData_ = at;
        // The pluses reach the meters too, because at this point nobody can tell yet whether they
        // will turn out to be an escape.
        heard.ToMeters.push_back(b);
    }
    return heard;
}

bool SimModem::Escaped(LineClock::time_point at, std::vector<std::uint8_t>& toProgram) {
    if (at - plusAt_ < Guard) return false;
    pluses_ = 0;
    state_ = State::Command;
    // The call is kept, not ended: "ATO" can resume it, "ATH" gives it up.
    held_ = true;
    Say(toProgram, "OK");
    return true;
}

std::vector<std::uint8_t> SimModem::Tick(LineClock::time_point now) {
    std::vector<std::uint8_t> out;
    if (state_ == State::Online && pluses_ == 3) Escaped(now, out);
    return out;
}

void SimModem::CommandByte(std::uint8_t byte, Heard& heard) {
    if (echo_) heard.ToProgram.push_back(byte);
    if (byte == '\n') return;
    if (byte != '\r') {
        // Upper case lets "atd" work like "ATD". Beyond 256 characters the rest is dropped, but
        // the line still runs at its '\r'.
        if (line_.size() < 256) line_.push_back(static_cast<char>(std::toupper(byte)));
        return;
    }
    // A command is whatever follows "AT" on the line; what comes before it is no command.
    const std::size_t at = line_.find("AT");
    if (at != std::string::npos) Execute(line_.substr(at + 2), heard);
    line_.clear();
}

void SimModem::Execute(const std::string& line, Heard& heard) {
    std::string word = "OK";
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A missing argument counts as '0', so "E" switches the echo off just like "E0".
        // Characters without a branch below, digits included, are stepped over and the line still
        // answers "OK".
        const char arg = i + 1 < line.size() ? line[i + 1] : '0';
        // The rest of the line is the number: the dial's answer is the line's answer.
        if (c == 'D') return Dial(heard);
        if (c == 'E') {
            echo_ = arg != '0';
        } else if (c == 'Z') {
            echo_ = true;
        } else if (c == 'H') {
            if (InCall()) word = "NO CARRIER";
            held_ = false;
        } else if (c == 'O' && held_) {
            state_ = State::Online;
            held_ = false;
            // Restarts the silence count, so a "+++" sent right after the call resumes is taken as
            // data.
            lastData_ = LineClock::now();
            word = "CONNECT " + std::to_string(ConnectSpeed);
        }
    }
    Say(heard.ToProgram, word);
}

void SimModem::Dial(Heard& heard) {
    // A fault with a word fails the dial at once and leaves the state as it was.
    if (const FaultName* f = Find(options_.Fault); f && f->Word) return Say(heard.ToProgram, f->Word);
    if (options_.Fault == ModemFault::Silent) {
        state_ = State::Dialling;
        return;
    }
    state_ = State::Online;
    held_ = false;
    // Answers are counted per call, so a drop strikes again in every new call; resuming with "ATO"
    // does not restart the count.
    answers_ = 0;
    pluses_ = 0;
    lastData_ = LineClock::now();
    Say(heard.ToProgram, "CONNECT " + std::to_string(ConnectSpeed));
}

void SimModem::FromMeters(std::vector<DueBytes>& out) {
    if (out.empty()) return;
    if (state_ != State::Online) {
        out.clear();
        return;
    }
    // The count moves only under the drop fault, and only for answers that are not empty and come
    // while on line.
    if (options_.Fault != ModemFault::Drop || ++answers_ != options_.DropAnswer) return;
    // Half of the answer gets through, then the call is gone.
    std::size_t total = 0;
    for (const DueBytes& d : out) total += d.Bytes.size();
    // With chunks of 4 and 6 bytes, 5 of the 10 are kept: the first chunk whole and one byte of
    // the second. A one-byte answer keeps nothing, which is why the code below handles an empty
    // cut.
    std::size_t keep = total / 2;
    std::vector<DueBytes> cut;
    for (DueBytes& d : out) {
        if (keep == 0) break;
        d.Bytes.resize(std::min(keep, d.Bytes.size()));
        keep -= d.Bytes.size();
        cut.push_back(std::move(d));
    }
    DueBytes word{cut.empty() ? LineClock::now() : cut.back().Due + PacedMeters::SplitPause, {}};
    Say(word.Bytes, "NO CARRIER");
    cut.push_back(std::move(word));
    out = std::move(cut);
    state_ = State::Command;
    held_ = false;
}

}  // namespace lumenor::sim
