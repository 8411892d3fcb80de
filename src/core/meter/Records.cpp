/*
 * Fills the meter records with their start values: most become default-constructed, while the
 * season dates, event-type list and tariff schedule get explicit contents.
 */
#include "meter/Records.h"

#include <span>

#include "link/EventNames.h"

namespace lumenor {
namespace {

TZoneList OneZoneTariff1() {
    TZoneList zones;
    zones.Count = 1;
    zones.Zone[0] = {0, 0, 1};
    return zones;
}

// Valid4 stays false, so the two preset years, 2012 and 2013 (stored minus 2000), are not marked
// valid.
TSetupData SetupStartValues() {
    TSetupData s;
    s.SWDates.Count = 2;
    s.SWDates.Items[0] = {12, 0x9422, 0xA423};
    s.SWDates.Items[1] = {13, 0x9044, 0xA865};
    return s;
}

}  // namespace

void InitTariffList(TTariffList& list) {
    list = TTariffList{};
    list.Valid = true;
    list.SeasonCount = 12;
    for (int i = 0; i < 12; ++i) {
        TSeasonItem& season = list.Season[i];
        season.Month = static_cast<Byte>(i + 1);
        season.Work = season.Sat = season.Sun = OneZoneTariff1();
    }
}

void InitCounterData(MeterRecords& r) {
    r.InfoData = TInfoData{};
    r.SetupData = SetupStartValues();
    r.VarData = TVariablesData{};
    r.TechnoData = TTechnoData{};
    r.ArchData = TArchiveData{};
    r.RegistryData = TRegistryData{};
    r.RegistryList = TRegistryList{};
    // Index 0 is skipped and Event takes the count after the increment, so the name at index 3
    // gets event 3. At most 30 names fit after the skipped one.
    for (const std::string_view name : std::span(EventNamesByType).subspan(1)) {
        TRegistryListItem& item = r.RegistryList.Items[r.RegistryList.Count++];
        item.Name = std::string(name);
        item.Event = r.RegistryList.Count;
    }
    InitTariffList(r.TariffList);
}

}  // namespace lumenor
