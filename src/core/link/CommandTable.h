#pragma once
// Every command the meter knows, once: its code, its name, the title its error box carries, how
// many data bytes its request holds, which of them are secret, how long its answer may take and
// which address the answer comes from. The commands, the log's masking and the simulated meter all
// read this table.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "link/FieldLayout.h"

namespace lumenor {

// Command codes, named after the commands.
namespace Cmd {
inline constexpr std::uint8_t CheckCounter = 0x00;
inline constexpr std::uint8_t ReadCounterIds = 0x01;
inline constexpr std::uint8_t OpenCounter = 0x02;
inline constexpr std::uint8_t ReadCounterReadings = 0x03;
inline constexpr std::uint8_t ReadCounterReadingsPrevMonths = 0x04;
inline constexpr std::uint8_t ReadCounterReadingsPrev30Mins = 0x05;
inline constexpr std::uint8_t ReadCounterEventLog = 0x06;
inline constexpr std::uint8_t ReadCounterDateTime = 0x07;
inline constexpr std::uint8_t ReadCounterState = 0x08;
inline constexpr std::uint8_t ReadCounterMetroConsts = 0x09;
inline constexpr std::uint8_t ReadCounterVars = 0x0A;
inline constexpr std::uint8_t ReadCounterSummerWinterDates = 0x0B;
inline constexpr std::uint8_t ReadCounterCelebDates = 0x0C;
inline constexpr std::uint8_t ReadCounterCelebTarif = 0x0D;
inline constexpr std::uint8_t ReadCounterWorkTarif = 0x0E;
inline constexpr std::uint8_t WriteCounterMetroConsts = 0x12;
inline constexpr std::uint8_t WriteCounterSetupVars = 0x13;
inline constexpr std::uint8_t WriteCounterSetupSysNumber = 0x14;
inline constexpr std::uint8_t WriteCounterSetupPersonalPassword1 = 0x15;
inline constexpr std::uint8_t WriteCounterSetupPersonalPassword2 = 0x16;
inline constexpr std::uint8_t WriteCounterSetupDateTime = 0x17;
inline constexpr std::uint8_t WriteCounterClockCalibrateOn = 0x18;
inline constexpr std::uint8_t WriteCounterClearData = 0x19;
inline constexpr std::uint8_t WriteCounterRelayHandle = 0x1A;
inline constexpr std::uint8_t WriteCounterSummerWinterDates = 0x1B;
inline constexpr std::uint8_t WriteCounterVars = 0x1C;
inline constexpr std::uint8_t WriteCounterCelebTarif = 0x1D;
inline constexpr std::uint8_t WriteCounterDeleteCeleb = 0x1E;
inline constexpr std::uint8_t WriteCounterClearAllCelebs = 0x1F;
inline constexpr std::uint8_t WriteCounterWorkTarif = 0x20;
inline constexpr std::uint8_t WriteCounterReserveCelebTarif = 0x21;
inline constexpr std::uint8_t WriteCounterReserveWorkTarif = 0x24;
inline constexpr std::uint8_t CheckGroupAddressPassword = 0x26;
inline constexpr std::uint8_t CloseCounter = 0x28;
inline constexpr std::uint8_t HighConstModeOnCounter = 0x2A;
inline constexpr std::uint8_t HighConstModeOffCounter = 0x2B;
inline constexpr std::uint8_t WriteCounterSetupSerNumManDate = 0x2C;
inline constexpr std::uint8_t ReadGroupAddressCounter = 0x2D;
inline constexpr std::uint8_t WriteGroupPassword1 = 0x40;
inline constexpr std::uint8_t WriteGroupPassword2 = 0x41;
inline constexpr std::uint8_t WriteGroupAddress = 0x42;
inline constexpr std::uint8_t WriteGroupCorrectClock = 0x43;
inline constexpr std::uint8_t WriteGroupUartSpeed = 0x44;
inline constexpr std::uint8_t WriteGroupSumWinTime = 0x45;
}  // namespace Cmd

// A stretch of a request's data field.
struct DataRange {
    std::size_t From = 0;  // first data byte
    std::size_t To = 0;    // one past the last
    bool Contains(std::size_t pos) const { return pos >= From && pos < To; }
    bool Empty() const { return From == To; }
};

inline constexpr int AnyLength = -1;  // the request's length depends on what it carries

// Who sends the answer to a request addressed by serial number.
enum class AnswerFrom : std::uint8_t {
    Addressee,  // the meter the request went to
    NewSerial,  // the meter under the serial number the request sets (at NewSerialPos)
    Nobody,     // a group command, never answered
};

// Where a request answered under its new serial number carries that number (4 data bytes).
inline constexpr std::size_t NewSerialPos = 3;

// How long the meter may take over the answer.
enum class AnswerWait : std::uint8_t {
    Normal,  // the usual time limit
    Erase,   // the command erases memory: the erase time limit
};

struct CommandInfo {
    std::uint8_t Code = 0;
    std::string_view Name;
    std::string_view Title;  // in the box "Ошибка команды"; empty for group commands
    int RequestLength = 0;   // data bytes, or AnyLength
    DataRange Secret;        // data bytes that never reach the log in clear
    AnswerWait Wait = AnswerWait::Normal;
    AnswerFrom From = AnswerFrom::Addressee;
    FieldLayout Request = {};     // the request's data field, field by field
    FieldLayout Answer = {};      // the answer's data field as far as the program reads it
    std::string_view Caption;     // what a group command is called on its page (it has no error box)
};

std::span<const CommandInfo> AllCommands();

// The command's row; nullptr for a code no command has.
const CommandInfo* FindCommand(std::uint8_t code);

// The title of the command's error box (empty for an unknown code).
std::string_view CommandTitle(std::uint8_t code);

}  // namespace lumenor
