#include "meter/Records.h"

namespace lumenor {
namespace {

constexpr const char* EventNames[] = {
    "1. Снятие крышки корпуса",
    "2. Установка крышки корпуса",
    "3. Снятие клеммной крышки",
    "4. Установка клеммной крышки",
    "5. Изменение даты/времени через последовательный интерфейс",
    "6. Изменение параметров счетчика через последовательный интерфейс",
    "7. Сеанс связи со счетчиком через последовательный интерфейс",
    "8. Отключение сетевого питания",
    "9. Включение сетевого питания",
    "10. Отключение нагрузки",
    "11. Включение нагрузки",
    "12. Снятие технологической перемычки",
    "13. Установка технологической перемычки",
    "14. Ошибка",
};

TZoneList OneZoneTariff1() {
    TZoneList zones;
    zones.Count = 1;
    zones.Zone[0] = {0, 0, 1};
    return zones;
}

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
    for (const char* name : EventNames) {
        TRegistryListItem& item = r.RegistryList.Items[r.RegistryList.Count++];
        item.Name = name;
        item.Event = r.RegistryList.Count;
    }
    InitTariffList(r.TariffList);
}

}  // namespace lumenor
