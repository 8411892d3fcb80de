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

    // ---- Readings, archives, event log, clock, state, constants ----
    bool ReadCounterReadings(Cardinal serial, Byte Status1, Byte Status2, TCounterReadings& ResData);
    bool ReadCounterReadingsPrevMonths(Cardinal serial, Byte Status1, Byte Status2, Byte Month1, Byte Year1,
                                       Byte& Month2, Byte& Year2, TCounterReadingsMonths& ResData);
    bool ReadCounterReadingsPrev30Mins(Cardinal serial, TDateTime DT, Byte Count, TCounterReadings30Mins& ResData);
    bool ReadCounterEventLog(Cardinal serial, Byte Event, TDateTime DT1, TDateTime DT2, TCounterEventLog& ELog);
    bool ReadCounterDateTime(Cardinal serial, TCounterDateTime& CDT);
    bool ReadCounterState(Cardinal serial, Cardinal& StateBits, Word& LoadPwr, Word& Voltage, Word& RemPwrLimit,
                          Word& RemRelay, Word& RemTimeOff);
    bool ReadCounterMetroConsts(Cardinal serial, TCounterMetroConsts& CMC);
    bool ReadCounterVars(Cardinal serial, Word& LimPwr, Word& LimEng, Word& TimeOff, Byte& FineTarif);
    bool ReadCounterSummerWinterDates(Cardinal serial, Byte& Year1, Byte& Year2, TCounterSummerWinterDates& SWDates);

    // ---- Clock and configuration ----
    bool WriteCounterSetupVars(Cardinal serial, Byte status, Byte single_tarif, Byte relay_mode, Byte uart_speed);
    bool WriteCounterSetupSysNumber(Cardinal serial, Cardinal SystemNumber);
    bool WriteCounterSetupPersonalPassword1(Cardinal serial, const Password8& Password);
    bool WriteCounterSetupPersonalPassword2(Cardinal serial, const Password8& Password);
    bool WriteCounterSetupDateTime(Cardinal serial, const TCounterDateTime& CDT);
    bool WriteCounterRelayHandle(Cardinal serial, Byte relay);
    bool WriteCounterSummerWinterDates(Cardinal serial, Byte Year1, Byte Year2, const TCounterSummerWinterDates& SWDates);
    bool WriteCounterVars(Cardinal serial, Word LimPwr, Word LimEng, Word TimeOff, Byte FineTarif);

    // ---- Tariff tables ----
    bool ReadCounterCelebDates(Cardinal serial, TCounterCelebDates& CDates);
    bool ReadCounterCelebTarif(Cardinal serial, Byte DayNum, TCounterCelebTarif& CTarif);
    bool ReadCounterWorkTarif(Cardinal serial, Byte Month, TCounterWorkTarif& WTarif);
    bool WriteCounterCelebTarif(Cardinal serial, Word ADate, const TCounterCelebTarif& CTarif);
    bool WriteCounterDeleteCeleb(Cardinal serial, Byte Day);
    bool WriteCounterClearAllCelebs(Cardinal serial);
    bool WriteCounterWorkTarif(Cardinal serial, const TCounterWorkTarif& WTarif);
    bool WriteCounterReserveCelebTarif(Cardinal serial, Word ADate, const TCounterCelebTarif& CTarif);
    bool WriteCounterReserveWorkTarif(Cardinal serial, const TCounterWorkTarif& WTarif);

    // ---- Metrology and production ----
    bool WriteCounterMetroConsts(Cardinal serial, Byte status, const TCounterMetroConsts& CMC);
    bool WriteCounterClockCalibrateOn(Cardinal serial);
    bool WriteCounterClearData(Cardinal serial);
    bool HighConstModeOnCounter(Cardinal serial);
    bool HighConstModeOffCounter(Cardinal serial);
    bool WriteCounterSetupSerNumManDate(Cardinal serial, Cardinal SerNum, TDateTime ManDT);

    // ---- Group (broadcast) commands: written, never answered ----
    bool WriteGroupPassword1(Word GAddr, const Password8& GroupPass, const Password8& NewPass);
    bool WriteGroupPassword2(Word GAddr, const Password8& GroupPass, const Password8& NewPass);
    bool WriteGroupAddress(Word GAddr, const Password8& GroupPass, Word NewGAddr);
    bool WriteGroupCorrectClock(Word GAddr, const Password8& GroupPass, Byte Hour, Byte Min, Byte Sec);
    bool WriteGroupUartSpeed(Word GAddr, const Password8& GroupPass, Byte Speed);
    bool WriteGroupSumWinTime(Word GAddr, const Password8& GroupPass, Word Summer, Word Winter);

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

}  // namespace lumenor
