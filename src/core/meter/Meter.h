#pragma once
// The meter's command set. Each addressed command is one exchange with the target it is given,
// through the link; it returns how the exchange ended and fills its outputs only when it was done.
// What a failure means to the person (boxes, another try) is for the retry loop.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "link/CommandTable.h"
#include "link/MeterLink.h"
#include "meter/Records.h"

namespace lumenor {

using Challenge = std::array<Byte, 8>;

class Meter {
public:
    // The link is borrowed, so it must outlive this object.
    explicit Meter(MeterLink& link) : link_(link) {}

    // ---- Identification and access ----
    // The answer's address field is the serial number of the meter that answered.
    ExchangeResult CheckCounter(const MeterTarget& target, Byte accessLevel, Challenge& challenge, Cardinal& serial);
    // On failure the seven outputs keep their earlier values. ProductDate can be 0 even after
    // success, when the meter's date bytes form no real date.
    ExchangeResult ReadCounterIds(const MeterTarget& target, Word& VerHard, Cardinal& NameSoft, Word& VerSoft,
                                  Cardinal& Firmware_CRC, TDateTime& ProductDate, Cardinal& SerialNumber,
                                  Cardinal& SystemNumber);
    // resLevel is 0 after a failed exchange, otherwise the level byte the meter answered.
    ExchangeResult OpenCounter(const MeterTarget& target, Byte accLevel, Cardinal ackCode, Byte& resLevel);
    ExchangeResult CloseCounter(const MeterTarget& target);
    ExchangeResult ReadGroupAddressCounter(const MeterTarget& target, Word& gAddr);
    ExchangeResult CheckGroupAddressPassword(const MeterTarget& target, Word gAddr, const Password8& pass1,
                                             const Password8& pass2, Byte& res);

    // ---- Readings, archives, event log, clock, state, constants ----
    ExchangeResult ReadCounterReadings(const MeterTarget& target, Byte Status1, Byte Status2,
                                       TCounterReadings& ResData);
    // Month2 and Year2 must be set before the call: they go out in the request as the second month
    // and year. ResData may come back with a Count of 0 although the exchange succeeded.
    ExchangeResult ReadCounterReadingsPrevMonths(const MeterTarget& target, Byte Status1, Byte Status2, Byte Month1,
                                                 Byte Year1, Byte& Month2, Byte& Year2,
                                                 TCounterReadingsMonths& ResData);
    // DT is rounded down to the half hour before it is sent. The start time in ResData is the one
    // the meter answered, not a copy of DT.
    ExchangeResult ReadCounterReadingsPrev30Mins(const MeterTarget& target, TDateTime DT, Byte Count,
                                                 TCounterReadings30Mins& ResData);
    // Either time is sent as code 0 when it is not a valid date-time. The records come back as raw
    // bytes, with RecSize for the caller to split them.
    ExchangeResult ReadCounterEventLog(const MeterTarget& target, Byte Event, TDateTime DT1, TDateTime DT2,
                                       TCounterEventLog& ELog);
    ExchangeResult ReadCounterDateTime(const MeterTarget& target, TCounterDateTime& CDT);
    // StateBits is the first output but the last field of the answer. Take it apart with the
    // StateBit masks, CurrentTariff, StateSpeedCode and TariffCount.
    ExchangeResult ReadCounterState(const MeterTarget& target, Cardinal& StateBits, Word& LoadPwr, Word& Voltage,
                                    Word& RemPwrLimit, Word& RemRelay, Word& RemTimeOff);
    // Reads the whole set at once, unlike the write, which sends just the constants its selector
    // picks.
    ExchangeResult ReadCounterMetroConsts(const MeterTarget& target, TCounterMetroConsts& CMC);
    ExchangeResult ReadCounterVars(const MeterTarget& target, Word& LimPwr, Word& LimEng, Word& TimeOff,
                                   Byte& FineTarif);
    // Year1 and Year2 work both ways: they carry the range asked for and, on success, are
    // overwritten with the range answered. Keep a copy if the request is needed again.
    ExchangeResult ReadCounterSummerWinterDates(const MeterTarget& target, Byte& Year1, Byte& Year2,
                                                TCounterSummerWinterDates& SWDates);

    // ---- Clock and configuration ----
    ExchangeResult WriteCounterSetupVars(const MeterTarget& target, Byte status, Byte single_tarif, Byte relay_mode,
                                         Byte uart_speed);
    ExchangeResult WriteCounterSetupSysNumber(const MeterTarget& target, Cardinal SystemNumber);
    ExchangeResult WriteCounterSetupPersonalPassword1(const MeterTarget& target, const Password8& Password);
    ExchangeResult WriteCounterSetupPersonalPassword2(const MeterTarget& target, const Password8& Password);
    ExchangeResult WriteCounterSetupDateTime(const MeterTarget& target, const TCounterDateTime& CDT);
    ExchangeResult WriteCounterRelayHandle(const MeterTarget& target, Byte relay);
    // A range over ten years is shortened without notice in the result, so longer tables need
    // several calls.
    ExchangeResult WriteCounterSummerWinterDates(const MeterTarget& target, Byte Year1, Byte Year2,
                                                 const TCounterSummerWinterDates& SWDates);
    ExchangeResult WriteCounterVars(const MeterTarget& target, Word LimPwr, Word LimEng, Word TimeOff, Byte FineTarif);

    // ---- Tariff tables ----
    ExchangeResult ReadCounterCelebDates(const MeterTarget& target, TCounterCelebDates& CDates);
    ExchangeResult ReadCounterCelebTarif(const MeterTarget& target, Byte DayNum, TCounterCelebTarif& CTarif);
    ExchangeResult ReadCounterWorkTarif(const MeterTarget& target, Byte Month, TCounterWorkTarif& WTarif);
    ExchangeResult WriteCounterCelebTarif(const MeterTarget& target, Word ADate, const TCounterCelebTarif& CTarif);
    ExchangeResult WriteCounterDeleteCeleb(const MeterTarget& target, Byte Day);
    ExchangeResult WriteCounterClearAllCelebs(const MeterTarget& target);
    ExchangeResult WriteCounterWorkTarif(const MeterTarget& target, const TCounterWorkTarif& WTarif);
    ExchangeResult WriteCounterReserveCelebTarif(const MeterTarget& target, Word ADate,
                                                 const TCounterCelebTarif& CTarif);
    ExchangeResult WriteCounterReserveWorkTarif(const MeterTarget& target, const TCounterWorkTarif& WTarif);

    // ---- Metrology and production ----
    ExchangeResult WriteCounterMetroConsts(const MeterTarget& target, Byte status, const TCounterMetroConsts& CMC);
    // A good result means that the exchange was done; it carries no calibration figures.
    ExchangeResult WriteCounterClockCalibrateOn(const MeterTarget& target);
    ExchangeResult WriteCounterClearData(const MeterTarget& target);
    ExchangeResult HighConstModeOnCounter(const MeterTarget& target);
    ExchangeResult HighConstModeOffCounter(const MeterTarget& target);
    ExchangeResult WriteCounterSetupSerNumManDate(const MeterTarget& target, Cardinal SerNum, TDateTime ManDT);

    // ---- Group (broadcast) commands: written, never answered ----
    ExchangeResult WriteGroupPassword1(Word GAddr, const Password8& GroupPass, const Password8& NewPass);
    ExchangeResult WriteGroupPassword2(Word GAddr, const Password8& GroupPass, const Password8& NewPass);
    ExchangeResult WriteGroupAddress(Word GAddr, const Password8& GroupPass, Word NewGAddr);
    ExchangeResult WriteGroupCorrectClock(Word GAddr, const Password8& GroupPass, Byte Hour, Byte Min, Byte Sec);
    ExchangeResult WriteGroupUartSpeed(Word GAddr, const Password8& GroupPass, Byte Speed);
    ExchangeResult WriteGroupSumWinTime(Word GAddr, const Password8& GroupPass, Word Summer, Word Winter);

    // Exchanges made directly on the link skip Command and so its choice of timeout.
    MeterLink& Link() { return link_; }

private:
    // The one exchange every addressed command goes through; the erase commands wait longer.
    ExchangeResult Command(std::uint8_t code, std::span<const std::uint8_t> data, const MeterTarget& target,
                           Answer& answer);

    // Not owned. Being a reference, it also makes the class non-assignable, so a Meter stays with
    // one link for life.
    MeterLink& link_;
};

}  // namespace lumenor
