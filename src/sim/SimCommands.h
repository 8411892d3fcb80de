#pragma once
// The simulated meter's command table: per command code the handler and the access level it needs;
// the data length each takes is the program's own command table's. Each command group lives in its
// own file and exports its rows.
#include <array>
#include <cstdint>
#include <span>

#include "SimBytes.h"
#include "SimState.h"

namespace lumenor::sim {

inline constexpr std::uint16_t ErrAccess = 0x0001;
inline constexpr std::uint16_t ErrUnknownCode = 0x0008;
inline constexpr std::uint16_t ErrDataLength = 0x0100;
inline constexpr std::uint16_t ErrDataValue = 0x0200;
inline constexpr std::uint16_t ErrNoData = 0x0400;

// What one access session of the line holds besides the meter's state.
struct SimSession {
    int OpenLevel = 0;
    std::array<std::uint8_t, 8> Challenge{};
    std::uint32_t ChallengeSeed = 0x5EED1234;
};

struct SimContext {
    SimState& State;
    SimSession& Session;
};

struct SimReply {
    Bytes Data;
    std::uint16_t Error = 0;  // non-zero: answer with the error flag
};
inline SimReply Refuse(std::uint16_t error) { return {{}, error}; }

struct SimCommand {
    std::uint8_t Code;
    int Level;   // access level needed; 0 = none
    SimReply (*Run)(SimContext&, Data);
};

// Group commands carry the level-1 group password in their first eight bytes and are never answered.
struct SimGroupCommand {
    std::uint8_t Code;
    void (*Apply)(SimState&, Data rest);
};

std::span<const SimCommand> IdentCommands();
std::span<const SimCommand> ReadCommands();
std::span<const SimCommand> ConfigCommands();
std::span<const SimCommand> TariffCommands();
std::span<const SimCommand> FactoryCommands();
std::span<const SimGroupCommand> GroupCommands();

// The tariff in force now by the meter's clock and schedule (1 in single-tariff mode).
int CurrentTariffOf(const SimState& state);

// Adds an event record stamped with the meter's clock.
void LogEvent(SimState& state, std::uint8_t type, std::array<std::uint8_t, 4> data);

}  // namespace lumenor::sim
