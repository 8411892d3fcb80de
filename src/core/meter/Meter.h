#pragma once
// The meter's command set. Each command is one exchange through the link; it returns true on
// success and reports its own failure (device error boxes, then "Ошибка команды" unless silent).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "link/MeterLink.h"
#include "meter/Records.h"

namespace lumenor {

using Challenge = std::array<Byte, 8>;

class Meter {
public:
    explicit Meter(MeterLink& link) : link_(link) {}

    // ---- Identification and access ----
    bool CheckCounter(Cardinal& address, Byte accessLevel, Challenge& challenge);
    bool ReadCounterIds(Cardinal serial, Word& VerHard, Cardinal& NameSoft, Word& VerSoft,
                        Cardinal& Firmware_CRC, TDateTime& ProductDate, Cardinal& SerialNumber,
                        Cardinal& SystemNumber);
    bool OpenCounter(Cardinal serial, Byte accLevel, Cardinal ackCode, Byte& resLevel);
    bool CloseCounter(Cardinal serial);
    bool ReadGroupAddressCounter(Cardinal serial, Word& gAddr);
    bool CheckGroupAddressPassword(Cardinal serial, Word gAddr, const Password8& pass1,
                                   const Password8& pass2, Byte& res);

    MeterLink& Link() { return link_; }

private:
    // The one exchange every addressed command goes through; the erase commands wait longer.
    bool Command(std::uint8_t code, std::span<const std::uint8_t> data, Cardinal serial,
                 std::string_view title, Answer& answer);

    MeterLink& link_;
};

// Command codes, named after the commands.
namespace Cmd {
inline constexpr std::uint8_t CheckCounter = 0x00;
inline constexpr std::uint8_t ReadCounterIds = 0x01;
inline constexpr std::uint8_t OpenCounter = 0x02;
inline constexpr std::uint8_t WriteCounterClearData = 0x19;
inline constexpr std::uint8_t WriteCounterClearAllCelebs = 0x1F;
inline constexpr std::uint8_t CheckGroupAddressPassword = 0x26;
inline constexpr std::uint8_t CloseCounter = 0x28;
inline constexpr std::uint8_t ReadGroupAddressCounter = 0x2D;
}  // namespace Cmd

}  // namespace lumenor
