#pragma once
// Telnet as a gateway's serial port speaks it (COM-PORT control, option 44): the bytes that build
// commands, and a decoder that takes received bytes apart into data and commands, whatever the
// read boundaries. Both ends use it: the line over a gateway (Rfc2217Line.h) and the simulated
// gateway of lumenor-sim.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace lumenor::telnet {

inline constexpr std::uint8_t Iac = 255;
inline constexpr std::uint8_t Dont = 254;
inline constexpr std::uint8_t Do = 253;
inline constexpr std::uint8_t Wont = 252;
inline constexpr std::uint8_t Will = 251;
inline constexpr std::uint8_t Sb = 250;
inline constexpr std::uint8_t Se = 240;

inline constexpr std::uint8_t OptionBinary = 0;
inline constexpr std::uint8_t OptionSuppressGoAhead = 3;
inline constexpr std::uint8_t OptionComPort = 44;

// What the client asks of the gateway's port; the gateway answers with the code plus ServerCode.
enum ComPortCommand : std::uint8_t {
    SetBaudRate = 1,
    SetDataSize = 2,
    SetParity = 3,
    SetStopSize = 4,
    SetControl = 5,
    PurgeData = 12,
};
inline constexpr std::uint8_t ServerCode = 100;

inline constexpr std::uint8_t ParityNone = 1;
inline constexpr std::uint8_t StopBitsOne = 1;
inline constexpr std::uint8_t ControlNoFlow = 1;
inline constexpr std::uint8_t ControlDtrOn = 8;
inline constexpr std::uint8_t ControlDtrOff = 9;
inline constexpr std::uint8_t ControlRtsOn = 11;
inline constexpr std::uint8_t ControlRtsOff = 12;
inline constexpr std::uint8_t PurgeReceived = 1;  // what the gateway holds from its serial side

// The data with every 0xFF doubled, appended to out.
void Escape(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);
// IAC verb option.
std::vector<std::uint8_t> Negotiation(std::uint8_t verb, std::uint8_t option);
// IAC SB COM-PORT command value IAC SE, the value escaped.
std::vector<std::uint8_t> ComPort(std::uint8_t command, std::span<const std::uint8_t> value);
// A speed as the value of SET-BAUDRATE: four bytes, most significant first.
std::vector<std::uint8_t> BaudValue(std::uint32_t bitsPerSecond);
// The speed a four-byte value names; 0 for a value of another length.
std::uint32_t BaudOf(std::span<const std::uint8_t> value);

// One command taken out of the stream: a negotiation (verb is WILL, WONT, DO or DONT), a
// subnegotiation (verb SB, its option and the value with doubled 0xFF made single again), or any
// other two-byte command (verb alone, option 0).
struct Command {
    std::uint8_t Verb = 0;
    std::uint8_t Option = 0;
    std::vector<std::uint8_t> Value;
};

// Splits received bytes into data and commands. A command cut by a read boundary is completed by
// the next Feed; a subnegotiation that never ends is cut off at a bound, so garbage cannot grow it.
class Decoder {
public:
    // Appends the data bytes to data and the finished commands to commands.
    void Feed(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& data, std::vector<Command>& commands);
    void Reset() { *this = Decoder{}; }

private:
    enum class State { Data, Iac, Option, Sub, SubOption, SubIac };
    void SubByte(std::uint8_t byte);

    State state_ = State::Data;
    Command current_;
    bool subOverflow_ = false;
};

// Which options are on, for one end of the connection: an option asked for and then confirmed or
// refused, or offered by the peer and taken up or turned down. Replies only when a state changes,
// so two ends never loop on each other.
class Options {
public:
    enum class State : std::uint8_t { Off, Asked, On, Refused };

    // ours: options this end will enable on its side (WILL); theirs: options it lets the peer
    // enable on the peer's side (DO).
    Options(std::initializer_list<std::uint8_t> ours, std::initializer_list<std::uint8_t> theirs);

    // Asks the peer: WILL option (verb Will, for our side) or DO option (verb Do, for its side).
    void Ask(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& out);
    // A received WILL, WONT, DO or DONT; appends the reply, if one is due, to out.
    void Receive(const Command& command, std::vector<std::uint8_t>& out);

    State Ours(std::uint8_t option) const { return ours_[option].Now; }
    State Theirs(std::uint8_t option) const { return theirs_[option].Now; }

private:
    struct Side {
        bool Allowed = false;
        State Now = State::Off;
    };
    // The peer asks for (yes) or against (no) the side; yes and no are the verbs that answer.
    static void Answer(Side& side, bool asked, std::uint8_t yes, std::uint8_t no, std::uint8_t option,
                       std::vector<std::uint8_t>& out);

    std::array<Side, 256> ours_{}, theirs_{};
};

}  // namespace lumenor::telnet
