#pragma once
// The gateway's side of Telnet COM-port control, as a filter on the byte streams of one
// connection: what the program sends becomes the bytes for the meters plus the gateway's Telnet
// replies, and what the meters write goes back with 0xFF doubled. It takes up binary transfer and
// COM-port control, confirms every setting of the port with its value (the speed as set) and
// remembers the speed asked for, so the line in front of it can run at that pace.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "link/TelnetCodec.h"

namespace lumenor::sim {

class Rfc2217Server {
public:
    // baud: the speed the port has until the program sets one.
    explicit Rfc2217Server(std::uint32_t baud = 9600);

    // Bytes from the program: data for the meters is appended to toMeters, Telnet replies to
    // toProgram.
    void FromProgram(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& toMeters,
                     std::vector<std::uint8_t>& toProgram);
    // Bytes the meters wrote, appended to toProgram as Telnet carries them.
    static void FromMeters(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& toProgram);

    std::uint32_t Baud() const { return baud_; }
    // How many times the program asked for the port's received bytes to be purged.
    int Purges() const { return purges_; }
    // Whether the program may use COM-port control: it offered it and the server took it up.
    bool ComPortOn() const { return options_.Theirs(telnet::OptionComPort) == telnet::Options::State::On; }
    // The port's modem lines as the program last set them.
    bool Dtr() const { return control_[DtrGroup] == telnet::ControlDtrOn; }
    bool Rts() const { return control_[RtsGroup] == telnet::ControlRtsOn; }

private:
    // SET-CONTROL's values come in groups (flow out, break, DTR, RTS, flow in): the group's first
    // value asks for its state, the others set it.
    enum Group { FlowGroup, BreakGroup, DtrGroup, RtsGroup, FlowInGroup, Groups };

    // The value to confirm a COM-port command with, after acting on it.
    std::vector<std::uint8_t> Act(std::uint8_t command, std::span<const std::uint8_t> value);
    std::uint8_t Control(std::uint8_t value);

    telnet::Decoder decoder_;
    telnet::Options options_;
    std::uint32_t baud_;
    // Data size, parity and stop size, by command code.
    std::array<std::uint8_t, telnet::SetStopSize + 1> format_{0, 0, 8, telnet::ParityNone, telnet::StopBitsOne};
    std::array<std::uint8_t, Groups> control_{telnet::ControlNoFlow, 6, telnet::ControlDtrOn, telnet::ControlRtsOn, 14};
    int purges_ = 0;
};

}  // namespace lumenor::sim
