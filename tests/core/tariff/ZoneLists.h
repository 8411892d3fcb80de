#pragma once
// A zone list written out in a test: {{hour, minute, tariff}, ...}.
#include <initializer_list>

#include "meter/Records.h"

namespace lumenor::test {

inline TZoneList Zones(std::initializer_list<TZoneItem> items) {
    TZoneList zones;
    for (const TZoneItem& z : items) zones.Zone[static_cast<std::size_t>(zones.Count++)] = z;
    return zones;
}

}  // namespace lumenor::test
