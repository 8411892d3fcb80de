#pragma once
// A simulated meter: keeps a meter's state, answers requests as a meter would, and injects faults
// chosen per command and per try, so every failure path of the program can be reached on demand.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "meter/Records.h"

namespace lumenor::sim {

struct SimState {
    std::uint32_t SerialNumber = 3141592;
    std::uint32_t SystemNumber = 25425792;
    std::uint16_t GroupAddress = 258;
    Password8 Password1{};  // personal password of access level 1
    Password8 Password2{};  // personal password of access level 2
    Password8 GroupPassword1{};
    Password8 GroupPassword2{};
    std::uint16_t VerHard = 0x0102;
    std::uint32_t NameSoft = 0x4C554D31;
    std::uint16_t VerSoft = 0x0210;
    std::uint32_t FirmwareCrc = 0xC0FFEE42;
    int ProductYear = 14, ProductMonth = 2, ProductDay = 28;  // year minus 2000
};

// The state as a settings-style text file; unknown keys are ignored, missing ones keep defaults.
SimState DefaultState();
bool LoadState(const std::string& fileName, SimState& state, std::string& error);
bool SaveState(const std::string& fileName, const SimState& state);

enum class FaultKind { Silent, Echo, Noise, BadChecksum, ErrorCode, OtherCode, Split, AltKind, Flood };

struct Fault {
    FaultKind Kind = FaultKind::Silent;
    std::uint16_t ErrorCode = 0;  // for ErrorCode
};

// "CODE[:TRY]=KIND[,KIND...]" where KIND is silent, echo, noise, badsum, error:N, othercode, split,
// altkind or flood (endless garbage instead of an answer); CODE and N in decimal or 0x hex; without
// TRY the faults apply to every request.
bool ParseFaultSpec(const std::string& spec, std::uint8_t& code, int& tryNumber, std::vector<Fault>& faults);

class SimMeter {
public:
    explicit SimMeter(SimState state = DefaultState());

    void AddFault(std::uint8_t code, int tryNumber, const Fault& fault);  // tryNumber 0 = every try

    // Acts on one decoded request frame (as received on the line, encoded form alongside) and
    // returns the writes to put on the line, in order (empty when the meter stays silent).
    std::vector<std::vector<std::uint8_t>> Handle(const std::vector<std::uint8_t>& decoded,
                                                  std::size_t dataLength,
                                                  const std::vector<std::uint8_t>& encoded);

    const SimState& State() const { return state_; }
    int OpenLevel() const { return openLevel_; }
    int RequestCount(std::uint8_t code) const;

private:
    struct Reply {
        std::vector<std::uint8_t> Data;
        std::uint16_t Error = 0;  // non-zero: answer with the error flag
    };
    bool AddressedToMe(std::uint8_t kind, std::uint32_t address) const;
    Reply Execute(std::uint8_t code, const std::vector<std::uint8_t>& data);
    std::vector<Fault> FaultsFor(std::uint8_t code, int tryNumber) const;
    std::vector<std::uint8_t> Frame(std::uint8_t kind, std::uint8_t code, const Reply& reply, bool badSum) const;

    SimState state_;
    int openLevel_ = 0;
    int requestedLevel_ = 0;
    std::array<std::uint8_t, 8> challenge_{};
    std::uint32_t challengeSeed_ = 0x5EED1234;
    std::map<std::uint8_t, int> requests_;
    std::map<std::pair<std::uint8_t, int>, std::vector<Fault>> faults_;
};

}  // namespace lumenor::sim
