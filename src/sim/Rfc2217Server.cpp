#include "Rfc2217Server.h"

namespace lumenor::sim {
namespace {

using namespace telnet;

// SET-CONTROL's groups start at these values: 0 asks for the outbound flow control, 4 for break, 7
// for DTR, 10 for RTS, 13 for inbound flow control; the values up to the next group's set it.
constexpr std::uint8_t GroupStarts[] = {0, 4, 7, 10, 13, 17};

constexpr char Signature[] = "lumenor-sim";

}  // namespace

Rfc2217Server::Rfc2217Server(std::uint32_t baud)
    : options_{{OptionBinary, OptionSuppressGoAhead}, {OptionBinary, OptionComPort, OptionSuppressGoAhead}},
      baud_(baud) {}

void Rfc2217Server::FromProgram(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& toMeters,
                                std::vector<std::uint8_t>& toProgram) {
    std::vector<Command> commands;
    decoder_.Feed(bytes, toMeters, commands);
    for (const Command& c : commands) {
        if (c.Verb != Sb) {
            options_.Receive(c, toProgram);
            continue;
        }
        if (c.Option != OptionComPort || c.Value.empty() || !ComPortOn()) continue;
        const auto confirmed = Act(c.Value[0], std::span(c.Value).subspan(1));
        const auto reply = ComPort(static_cast<std::uint8_t>(c.Value[0] + ServerCode), confirmed);
        toProgram.insert(toProgram.end(), reply.begin(), reply.end());
    }
}

void Rfc2217Server::FromMeters(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& toProgram) {
    Escape(bytes, toProgram);
}

std::vector<std::uint8_t> Rfc2217Server::Act(std::uint8_t command, std::span<const std::uint8_t> value) {
    switch (command) {
        case SetBaudRate:
            if (const std::uint32_t asked = BaudOf(value); asked != 0) baud_ = asked;
            return BaudValue(baud_);
        case SetDataSize:
        case SetParity:
        case SetStopSize:
            if (value.size() == 1 && value[0] != 0) format_[command] = value[0];
            return {format_[command]};
        case SetControl:
            return {value.size() == 1 ? Control(value[0]) : std::uint8_t{0}};
        case PurgeData:
            ++purges_;
            return {value.begin(), value.end()};
        case 0:  // SIGNATURE: who we are
            return {std::begin(Signature), std::end(Signature) - 1};
        default:  // the notifications and masks: taken as asked
            return {value.begin(), value.end()};
    }
}

std::uint8_t Rfc2217Server::Control(std::uint8_t value) {
    for (int g = 0; g < Groups; ++g) {
        if (value >= GroupStarts[g + 1]) continue;
        if (value != GroupStarts[g]) control_[g] = value;
        return control_[g];
    }
    return value;  // beyond the known values: confirmed as it came
}

}  // namespace lumenor::sim
