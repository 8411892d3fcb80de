#pragma once
// An AT modem in front of the simulated meters, as a dialled GSM/CSD modem stands in front of a
// meter's line: it takes commands until "ATD" connects the call, then passes bytes both ways until
// "+++" (with a guard time of silence on each side) returns it to its commands. Its faults answer
// the dial with a failure word, never answer it, or drop the call in the middle of an answer.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "LinePace.h"
#include "PacedMeters.h"

namespace lumenor::sim {

enum class ModemFault { None, Busy, NoAnswer, NoDialtone, NoCarrier, Error, Silent, Drop };

struct ModemOptions {
    ModemFault Fault = ModemFault::None;
    int DropAnswer = 1;  // Drop: the call goes in the middle of this answer of each call (1 first)
};

// "busy", "noanswer", "nodialtone", "nocarrier", "error", "silent", "drop" or "drop:N".
std::optional<ModemOptions> ParseModemFault(const std::string& text);

class SimModem {
public:
    // Silence that "+++" needs before and after it.
    static constexpr auto Guard = std::chrono::milliseconds(500);
    static constexpr int ConnectSpeed = 9600;

    explicit SimModem(ModemOptions options = {}) : options_(options) {}

    struct Heard {
        std::vector<std::uint8_t> ToProgram;  // echo and result lines
        std::vector<std::uint8_t> ToMeters;   // data of a call
    };
    // Bytes from the program, seen together at `at`.
    Heard FromProgram(std::span<const std::uint8_t> bytes, LineClock::time_point at);
    // Time passing without a byte from the program: once "+++" had its guard time after it, the
    // modem answers "OK" in command mode.
    std::vector<std::uint8_t> Tick(LineClock::time_point now);
    // The meters' answer to one request: it reaches the program only during a call, and the
    // drop fault cuts it.
    void FromMeters(std::vector<DueBytes>& out);

    bool Online() const { return state_ == State::Online; }
    // A call is held, on line or behind "+++".
    bool InCall() const { return held_ || state_ == State::Online; }

private:
    enum class State { Command, Dialling, Online };

    void CommandByte(std::uint8_t byte, Heard& heard);
    void Execute(const std::string& line, Heard& heard);
    void Dial(Heard& heard);
    // Whether "+++" has had its guard time after it by `at`; if so, command mode from then.
    bool Escaped(LineClock::time_point at, std::vector<std::uint8_t>& toProgram);

    ModemOptions options_;
    State state_ = State::Command;
    bool echo_ = true;
    bool held_ = false;  // a call behind "+++"
    std::string line_;
    int pluses_ = 0;     // of an escape under way
    LineClock::time_point lastData_{}, plusAt_{};
    int answers_ = 0;    // of the call
};

}  // namespace lumenor::sim
