#include "link/TelnetCodec.h"

namespace lumenor::telnet {
namespace {

// Longer than any COM-PORT value; what goes beyond is dropped with the command.
constexpr std::size_t MostValueBytes = 64;

bool Negotiating(std::uint8_t verb) { return verb >= Will && verb <= Dont; }

}  // namespace

void Escape(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
    for (const std::uint8_t b : data) {
        out.push_back(b);
        if (b == Iac) out.push_back(Iac);
    }
}

std::vector<std::uint8_t> Negotiation(std::uint8_t verb, std::uint8_t option) { return {Iac, verb, option}; }

std::vector<std::uint8_t> ComPort(std::uint8_t command, std::span<const std::uint8_t> value) {
    std::vector<std::uint8_t> out{Iac, Sb, OptionComPort, command};
    Escape(value, out);
    out.push_back(Iac);
    out.push_back(Se);
    return out;
}

std::vector<std::uint8_t> BaudValue(std::uint32_t bitsPerSecond) {
    return {static_cast<std::uint8_t>(bitsPerSecond >> 24), static_cast<std::uint8_t>(bitsPerSecond >> 16),
            static_cast<std::uint8_t>(bitsPerSecond >> 8), static_cast<std::uint8_t>(bitsPerSecond)};
}

std::uint32_t BaudOf(std::span<const std::uint8_t> value) {
    if (value.size() != 4) return 0;
    std::uint32_t baud = 0;
    for (const std::uint8_t b : value) baud = baud << 8 | b;
    return baud;
}

void Decoder::Feed(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& data,
                   std::vector<Command>& commands) {
    for (const std::uint8_t b : bytes) {
        switch (state_) {
            case State::Data:
                if (b == Iac)
                    state_ = State::Iac;
                else
                    data.push_back(b);
                break;
            case State::Iac:
                if (b == Iac) {
                    data.push_back(Iac);
                    state_ = State::Data;
                } else if (Negotiating(b)) {
                    current_ = {b, 0, {}};
                    state_ = State::Option;
                } else if (b == Sb) {
                    current_ = {Sb, 0, {}};
                    subOverflow_ = false;
                    state_ = State::SubOption;
                } else {
                    commands.push_back({b, 0, {}});
                    state_ = State::Data;
                }
                break;
            case State::Option:
                current_.Option = b;
                commands.push_back(std::move(current_));
                state_ = State::Data;
                break;
            case State::SubOption:
                current_.Option = b;
                state_ = State::Sub;
                break;
            case State::Sub:
                if (b == Iac)
                    state_ = State::SubIac;
                else
                    SubByte(b);
                break;
            case State::SubIac:
                if (b == Iac) {
                    SubByte(Iac);
                    state_ = State::Sub;
                    break;
                }
                // SE ends the subnegotiation; any other command ends it too, and then counts as
                // itself, so a peer that forgot the SE does not swallow the stream.
                if (!subOverflow_) commands.push_back(std::move(current_));
                state_ = State::Data;
                if (b != Se) {
                    const std::uint8_t again[] = {Iac, b};
                    Feed(again, data, commands);
                }
                break;
        }
    }
}

void Decoder::SubByte(std::uint8_t byte) {
    if (current_.Value.size() < MostValueBytes)
        current_.Value.push_back(byte);
    else
        subOverflow_ = true;
}

Options::Options(std::initializer_list<std::uint8_t> ours, std::initializer_list<std::uint8_t> theirs) {
    for (const std::uint8_t o : ours) ours_[o].Allowed = true;
    for (const std::uint8_t o : theirs) theirs_[o].Allowed = true;
}

void Options::Ask(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& out) {
    Side& side = verb == Will ? ours_[option] : theirs_[option];
    if (side.Now == State::On || side.Now == State::Asked) return;
    side.Now = State::Asked;
    const auto ask = Negotiation(verb, option);
    out.insert(out.end(), ask.begin(), ask.end());
}

void Options::Receive(const Command& command, std::vector<std::uint8_t>& out) {
    switch (command.Verb) {
        case Do:
        case Dont:
            Answer(ours_[command.Option], command.Verb == Do, Will, Wont, command.Option, out);
            break;
        case Will:
        case Wont:
            Answer(theirs_[command.Option], command.Verb == Will, Do, Dont, command.Option, out);
            break;
        default:
            break;
    }
}

void Options::Answer(Side& side, bool asked, std::uint8_t yes, std::uint8_t no, std::uint8_t option,
                     std::vector<std::uint8_t>& out) {
    const State was = side.Now;
    std::uint8_t reply = 0;
    if (asked && side.Allowed) {
        side.Now = State::On;
        if (was != State::Asked && was != State::On) reply = yes;  // a request of the peer's, taken up
    } else if (asked) {
        side.Now = State::Refused;
        reply = no;
    } else {
        side.Now = was == State::Asked ? State::Refused : State::Off;
        if (was == State::On) reply = no;  // switched off by the peer: confirm
    }
    if (reply == 0) return;
    const auto bytes = Negotiation(reply, option);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace lumenor::telnet
