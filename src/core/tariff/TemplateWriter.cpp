/*
 * Builds a template's text in memory and then writes it out in one atomic step. One Lines buffer
 * passes through the sections in a fixed order, with the schedule code calling AddZones for each
 * list of zones. Entries are numbered from 1 in the key names but from 0 in the arrays.
 * TemplateReader.cpp looks up these same key names, so a key renamed here has to be renamed there
 * too.
 */
#include <algorithm>
#include <string>

#include "base/AtomicFile.h"
#include "tariff/TemplateFile.h"
#include "tariff/TemplatePassword.h"

namespace lumenor {
namespace {

class Lines {
public:
    void Section(std::string_view name) { Line("[" + std::string(name) + "]"); }
    void Key(const std::string& key, const std::string& value) { Line(key + "=" + value); }
    void Key(const std::string& key, long long value) { Key(key, std::to_string(value)); }
    void Line(const std::string& line) { text_ += line + "\r\n"; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string N(int i) { return std::to_string(i); }

// Keeps a record's count within its array, so the loops cannot index past the end: -1 is written
// as 0, a count above the capacity as the capacity. The loops run to the clamped number, so the
// count in the file matches the entries after it.
int Used(int count, int capacity) { return std::clamp(count, 0, capacity); }

void AddPrimary(Lines& out, const TSetupData& setup, const TemplatePrimary& p) {
    const TCounterSummerWinterDates& dates = setup.SWDates;
    const int count = Used(dates.Count, TCounterSummerWinterDates::Capacity);
    out.Key("SWDatesCount", count);
    for (int k = 1; k <= count; ++k) {
        const TSummerWinterItem& item = dates.Items[static_cast<std::size_t>(k - 1)];
        out.Key("SWDatesYear" + N(k), item.Year);
        out.Key("SWDatesSum" + N(k), item.Summer);
        out.Key("SWDatesWin" + N(k), item.Winter);
    }
    for (int m = 1; m <= 6; ++m) out.Key("Relay_Mode" + N(m), p.RelayModes[static_cast<std::size_t>(m - 1)] ? 1 : 0);
    out.Key("LimPwr", p.LimPwr);
    out.Key("LimEng", p.LimEng);
    // The key names are crossed over; every template ever written pairs them this way.
    out.Key("TimeOff", p.FineTarif);
    // ReadPrimary crosses the two keys back, so both values return to their own fields.
    out.Key("FineTarif", p.TimeOff);
    // An index, not a speed: the reader turns 0, 1 and 2 into 2400, 4800 and 9600 and leaves the
    // speed alone for other numbers.
    out.Key("ComSpeed", p.SpeedIndex);
    out.Key("Pass1", EncodeTemplatePassword(p.Pass1));
    out.Key("Pass2", EncodeTemplatePassword(p.Pass2));
    out.Key("SystemNumber", p.SystemNumber);
}

void AddZones(Lines& out, const std::string& countKey, const std::string& prefix, const TZoneList& zones) {
    const int count = Used(zones.Count, TZoneList::Capacity);
    // Written even when it is 0, because the reader refuses a file that lacks a zone count for a
    // declared entry.
    out.Key(countKey, count);
    for (int j = 1; j <= count; ++j) {
        const TZoneItem& z = zones.Zone[static_cast<std::size_t>(j - 1)];
        out.Key(prefix + "_Hour" + N(j), z.Hour);
        out.Key(prefix + "_Min" + N(j), z.Min);
        out.Key(prefix + "_Tarif" + N(j), z.Tarif);
    }
}

void AddSchedule(Lines& out, const TTariffList& s) {
    const int celebs = Used(s.CelebCount, TTariffList::CelebCapacity);
    out.Key("CelebCount", celebs);
    for (int i = 1; i <= celebs; ++i) {
        const TCelebItem& c = s.Celeb[static_cast<std::size_t>(i - 1)];
        out.Key("CDay" + N(i), c.Day);
        out.Key("CMonth" + N(i), c.Month);
        AddZones(out, "CZoneCount" + N(i), "CZone" + N(i), c.Zones);
    }
    const int months = Used(s.SeasonCount, static_cast<int>(s.Season.size()));
    out.Key("SeasonCount", months);
    for (int i = 1; i <= months; ++i) {
        const TSeasonItem& m = s.Season[static_cast<std::size_t>(i - 1)];
        out.Key("SMonth" + N(i), m.Month);
        AddZones(out, "SWeekCount" + N(i), "SWeek" + N(i), m.Work);
        AddZones(out, "SSatCount" + N(i), "SSat" + N(i), m.Sat);
        AddZones(out, "SSunCount" + N(i), "SSun" + N(i), m.Sun);
    }
    out.Key("Valid1", s.Valid1 ? 1 : 0);
    // The reader stops at the same point; with Valid1 set it demands the CDates keys.
    if (!s.Valid1) return;
    for (int k = 1; k <= 20; ++k) out.Key("CDates" + N(k), s.CDates.Items[static_cast<std::size_t>(k - 1)]);
}

}  // namespace

std::string TemplateText(const TTariffList& schedule, const TSetupData& setup, const TemplatePrimary* primary) {
    Lines out;
    out.Section("Version");
    out.Key("Counter", std::string("LUMENOR"));
    out.Key("Version", 1);
    out.Line("");
    out.Section("Primary");
    // With 0 here the reader skips the primary fields and clears the caller's loadPrimary flag.
    out.Key("Valid", primary ? 1 : 0);
    if (primary) AddPrimary(out, setup, *primary);
    out.Line("");
    out.Section("TariffList");
    AddSchedule(out, schedule);
    return out.Text();
}

bool SaveTemplate(UserInterface& ui, const std::string& fileName, const TTariffList& schedule,
                  const TSetupData& setup, const TemplatePrimary* primary) {
    // The text can hold passwords that are masked, not encrypted, hence the owner-only access.
    if (WriteFileAtomically(fileName, TemplateText(schedule, setup, primary), FileAccess::OwnerOnly)) return true;
    ui.ShowError(TemplateNotWritten);
    return false;
}

}  // namespace lumenor
