#pragma once
// The meter's records (filled from or sent in one command) and the program's records (what the
// operations collect and the pages show). Validity flags guard groups of fields: a page shows a
// group only while its flag is set.
#include <array>
#include <cstdint>
#include <string>

#include "base/DateTime.h"

namespace lumenor {

using Byte = std::uint8_t;
using Word = std::uint16_t;
using Cardinal = std::uint32_t;
using Password8 = std::array<Byte, 8>;

// ---- Meter records ----

struct TCounterReadings {
    Byte Status1 = 0;  // tariff mask: bit i = register of tariff i + 1 present
    Byte Status2 = 0;  // sum mask: bit 0 = sum register present
    std::array<Cardinal, 8> Cntr{};  // BCD energy values
    Cardinal Sum = 0;
};

struct TCounterReadingsMonths {
    static constexpr int Capacity = 50;
    Byte Status1 = 0;
    Byte Status2 = 0;  // bit 7: the meter holds further months
    int Count = 0;
    // Each entry's Status1 holds its month, Status2 its year minus 2000.
    std::array<TCounterReadings, Capacity> Items{};
};

struct TCounterReadings30Mins {
    static constexpr int Capacity = 100;
    Byte Min = 0, Hour = 0, Year = 0, Month = 0, Day = 0;
    int Count = 0;
    std::array<Word, Capacity> Items{};  // watt-hours; 0xFFFF = no value
};

struct TCounterDateTime {
    Byte Sec = 0, Min = 0, Hour = 0, Year = 0, Month = 0, Day = 0;
    Byte DOW = 0;  // 0 = Monday ... 6 = Sunday
};

struct TCounterCelebDates {
    std::array<Word, 20> Items{};  // holiday date words; high byte 4 or more = empty slot
};

struct TCounterCelebTarif {
    Byte DayNum = 0;              // holiday slot 1..20
    std::array<Byte, 48> Celeb{};  // tariff 1..8 per half hour
};

struct TCounterWorkTarif {
    Byte Month = 0;  // 1..12; 0xFF in the reserve record
    std::array<Byte, 48> Work{}, Sat{}, Sun{};
};

struct TCounterEventLog {
    static constexpr int Capacity = 200;
    Byte Status = 0, Event = 0, RecSize = 0;
    int DataSize = 0;
    std::array<Byte, Capacity> Data{};
};

struct TCounterMetroConsts {
    std::int64_t const_clock = 0;  // 48 bits: magnitude in bits 0..31, sign 0xFFFF in bits 32..47
    Word c_PHASECORR1 = 0;
    Word c_GAINCORR1 = 0;
    Cardinal c_POFFSET1 = 0;
    Cardinal c_STARTCURR = 0;
    Word c_CORRCOMP = 0;
    Cardinal kv1_10_2power32 = 0;
    std::array<Byte, 6> ClockCalibDT{};  // second, minute, hour, year - 2000, month, day
    std::array<Byte, 6> MetroCalibDT{};
};

struct TSummerWinterItem {
    int Year = 0;  // minus 2000
    Word Summer = 0, Winter = 0;
};

struct TCounterSummerWinterDates {
    static constexpr int Capacity = 50;
    int Count = 0;
    std::array<TSummerWinterItem, Capacity> Items{};
};

// ---- Program records ----

struct TTechnoData {
    bool Valid = true;
    double BasicError = 0, CosError = 0, CurError = 0;
    double V0 = 230, Vm = 1;
    double ClockPeriod = 0;
    bool EnableOneTarifMode = false;
};

struct TSetupData {
    bool Valid1 = false;
    Cardinal SystemNumber = 0;
    bool Valid2 = false;
    int LimPwr = 0, LimEng = 0, TimeOff = 0, FineTarif = 0;  // negative = not given
    bool Valid3 = false;
    int ComSpeed = 9600;
    bool Valid4 = false;
    TCounterSummerWinterDates SWDates;
};

struct TInfoData {
    bool Valid1 = false;
    Cardinal SerialNumber = 0, SystemNumber = 0;
    bool GroupAddrValid = false;
    Word GroupAddr = 0;
    TDateTime ProductDate = 0;
    Word VerSoft = 0, VerHard = 0;
    Cardinal NameSoft = 0, Firmware_CRC = 0;
    bool Valid2 = false;
    Word LimPwr = 0, LimEng = 0, TimeOff = 0;
    Byte FineTarif = 0;
    bool Valid3 = false;
    Cardinal StateBits = 0;
    Word LoadPwr = 0, Voltage = 0, RemPwrLimit = 0, RemRelay = 0, RemTimeOff = 0;
    bool Valid4 = false;
    TCounterSummerWinterDates SWDates;
    bool Valid5 = false;
    TCounterMetroConsts CMC;
};

struct TVariablesData {
    bool Valid1 = false;
    Byte i_second = 0, i_minute = 0, i_hour = 0, i_year = 0, i_month = 0, i_day = 0, i_day_of_week = 0;
    bool Valid2 = false;
    Byte cntr_status1 = 0, cntr_status2 = 0;
    std::array<double, 8> cntr{};
    double cntr_sum = 0;
    bool Valid3 = false;
    Cardinal StateBits = 0;
    Word LoadPwr = 0, Voltage = 0, RemPwrLimit = 0, RemRelay = 0, RemTimeOff = 0;
};

struct THalfHourValue {
    TDateTime DT = 0;
    Word Value = 0;  // 0xFFFF = no value
};

struct TArchiveData {
    bool Valid1 = false;
    TCounterReadingsMonths Months;
    bool Valid2 = false;
    int MinCount = 0;
    std::array<THalfHourValue, 100> Mins{};
};

struct TRegistryItem {
    Byte Event = 0;
    Cardinal DT = 0;  // packed date-time
    Byte DataSize = 0;
    std::array<Byte, 19> Data{};
};

struct TRegistryData {
    static constexpr int Capacity = 500;
    bool Valid = false;
    int RegType = 0;
    int Count = 0;
    std::array<TRegistryItem, Capacity> Items{};
};

struct TRegistryListItem {
    std::string Name;
    int Event = 0;
};

struct TRegistryList {
    static constexpr int Capacity = 30;
    int Count = 0;
    std::array<TRegistryListItem, Capacity> Items{};
};

struct TZoneItem {
    Byte Hour = 0, Min = 0, Tarif = 0;
};

struct TZoneList {
    static constexpr int Capacity = 256;
    int Count = 0;
    std::array<TZoneItem, Capacity> Zone{};
};

struct TCelebItem {
    Byte Idx = 0, Day = 0, Month = 0;
    TZoneList Zones;
};

struct TSeasonItem {
    Byte Month = 0;
    TZoneList Work, Sat, Sun;
};

struct TTariffList {
    static constexpr int CelebCapacity = 50;
    static constexpr int MeterCelebSlots = 20;  // the meter keeps this many holidays
    bool Valid = false;
    int CelebCount = 0;
    std::array<TCelebItem, CelebCapacity> Celeb{};
    int SeasonCount = 0;
    std::array<TSeasonItem, 12> Season{};
    bool Valid1 = false;
    TCounterCelebDates CDates;
    bool Valid2 = false;
    std::array<TCounterCelebTarif, MeterCelebSlots> CTarifs{};
    bool Valid3 = false;
    std::array<TCounterWorkTarif, 12> WTarifs{};
};

// Everything the operations collect and the pages draw, owned by whoever runs the operations.
struct MeterRecords {
    TInfoData InfoData;
    TSetupData SetupData;
    TVariablesData VarData;
    TTechnoData TechnoData;
    TArchiveData ArchData;
    TRegistryData RegistryData;
    TRegistryList RegistryList;
    TTariffList TariffList;
};

// Start values of every record, the event-type list included.
void InitCounterData(MeterRecords& records);
// The schedule's start values: twelve months, each day type one zone from 00:00 with tariff 1.
void InitTariffList(TTariffList& list);

}  // namespace lumenor
