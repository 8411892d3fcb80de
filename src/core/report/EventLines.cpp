// The event logs as the report lists them.
#include <algorithm>
#include <array>

#include "pages/EventLogReading.h"
#include "report/ReportLines.h"

namespace lumenor {
namespace {

// The types whose specific data the report puts into words.
constexpr std::array<int, 4> DecodedTypes = {5, 10, 11, 14};

bool Decoded(int type) { return std::find(DecodedTypes.begin(), DecodedTypes.end(), type) != DecodedTypes.end(); }

}  // namespace

void AddEventLines(ReportLines& out, const std::string& typeName, const TRegistryData& r, bool withHeading) {
    if (withHeading) out.insert(out.end(), {"", "Журнал работы"});
    out.push_back(typeName);
    const auto type = static_cast<Byte>(r.RegType);
    for (int i = 0; i < std::min(r.Count, TRegistryData::Capacity); ++i) {
        const TRegistryItem& item = r.Items[static_cast<std::size_t>(i)];
        std::string line = EventTimeText(item.DT);  // empty when the stamp is no date-time
        if (Decoded(type)) line += "\t" + EventSpecText(type, item, true);
        out.push_back(line + "\t(" + EventSpecHex(item) + ")");
    }
}

}  // namespace lumenor
