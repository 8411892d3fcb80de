#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/IniFile.h"
#include "base/Numbers.h"
#include "base/PrintableText.h"
#include "link/LineSettings.h"
#include "tariff/TemplateFile.h"
#include "tariff/TemplatePassword.h"

namespace lumenor {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

struct NameHash {
    std::size_t operator()(std::string_view name) const {
        std::size_t h = 14695981039346656037ull;
        for (const char c : name) h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
        return h;
    }
};

struct SameName {
    bool operator()(std::string_view a, std::string_view b) const {
        return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
    }
};

std::string N(int i) { return std::to_string(i); }

// One section's keys by name without regard to case; of a repeated key the first counts. Looked up
// in a map so that a file with many thousands of keys still loads at once; the names and values
// are views into the document, which outlives this.
class Keys {
public:
    Keys(const IniFile& ini, std::string_view section) {
        ini.ForEachKey(section, [this](std::string_view key, std::string_view value) { values_.emplace(key, value); });
    }
    std::string Text(const std::string& key) const {
        const auto it = values_.find(key);
        return it == values_.end() ? std::string() : std::string(it->second);
    }
    bool Has(const std::string& key) const { return values_.contains(key); }

private:
    std::unordered_map<std::string_view, std::string_view, NameHash, SameName> values_;
};

constexpr std::int64_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t IntMax = std::numeric_limits<std::int32_t>::max();

// Reads whole numbers in their field's range. A missing or empty key reads 0; any other value
// that is not such a number marks the file broken and reads 0, so nothing is ever sized by it.
class Reader {
public:
    explicit Reader(const Keys& keys) : keys_(keys) {}

    std::int64_t Int(const std::string& key, std::int64_t min, std::int64_t max) {
        const std::string text = keys_.Text(key);
        if (text.empty()) return 0;
        std::int64_t value = 0;
        if (ParseInt64(text, value) && value >= min && value <= max) return value;
        if (error_.empty()) error_ = key + "=" + PrintableText(text) + ": ожидается целое число от " + std::to_string(min) + " до " +
                                     std::to_string(max);
        return 0;
    }
    Byte ByteValue(const std::string& key) { return static_cast<Byte>(Int(key, 0, 0xFF)); }
    Word WordValue(const std::string& key) { return static_cast<Word>(Int(key, 0, 0xFFFF)); }
    int Count(const std::string& key, int capacity) { return static_cast<int>(Int(key, 0, capacity)); }
    // A key an entry cannot do without: a file that declares the entry but lacks the key was cut
    // short or edited by hand, and would load as another schedule.
    std::int64_t Needed(const std::string& key, std::int64_t min, std::int64_t max) {
        if (!keys_.Has(key) && error_.empty()) error_ = key + ": ключ отсутствует, файл неполный";
        return Int(key, min, max);
    }
    std::string Text(const std::string& key) const { return keys_.Text(key); }
    const std::string& Error() const { return error_; }

private:
    const Keys& keys_;
    std::string error_;
};

// A typed limit: the number, or -1 when the text is empty or not a whole number.
int LimitFrom(const std::string& text) {
    std::int32_t value = 0;
    return ParseInt32(text, value) ? value : -1;
}

void ReadPrimary(Reader& r, TSetupData& setup, LoadedPrimaryFields& fields) {
    TCounterSummerWinterDates& dates = setup.SWDates;
    dates.Count = r.Count("SWDatesCount", TCounterSummerWinterDates::Capacity);
    for (int k = 1; k <= dates.Count; ++k) {
        TSummerWinterItem& item = dates.Items[static_cast<std::size_t>(k - 1)];
        item.Year = static_cast<int>(r.Int("SWDatesYear" + N(k), IntMin, IntMax));
        item.Summer = r.WordValue("SWDatesSum" + N(k));
        item.Winter = r.WordValue("SWDatesWin" + N(k));
    }
    for (int m = 1; m <= 6; ++m)
        fields.RelayModes[static_cast<std::size_t>(m - 1)] = r.Int("Relay_Mode" + N(m), IntMin, IntMax) != 0;
    setup.LimPwr = LimitFrom(r.Text("LimPwr"));
    setup.LimEng = LimitFrom(r.Text("LimEng"));
    setup.FineTarif = LimitFrom(r.Text("TimeOff"));  // the key names are crossed over
    setup.TimeOff = LimitFrom(r.Text("FineTarif"));
    setup.Valid2 = setup.Valid3 = true;
    if (const auto index = r.Int("ComSpeed", IntMin, IntMax); index >= 0 && index <= 2) setup.ComSpeed = LineSpeeds[index];
    std::int64_t number = 0;
    if (ParseInt64(r.Text("SystemNumber"), number) && number >= 0 && number <= 0xFFFFFFFF) {
        setup.SystemNumber = static_cast<Cardinal>(number);
        setup.Valid1 = true;
    }
    fields.Pass1 = DecodeTemplatePassword(r.Text("Pass1"));
    fields.Pass2 = DecodeTemplatePassword(r.Text("Pass2"));
}

void ReadZones(Reader& r, const std::string& countKey, const std::string& prefix, TZoneList& zones) {
    zones.Count = static_cast<int>(r.Needed(countKey, 0, TZoneList::Capacity));
    for (int j = 1; j <= zones.Count; ++j) {
        TZoneItem& z = zones.Zone[static_cast<std::size_t>(j - 1)];
        z.Hour = static_cast<Byte>(r.Needed(prefix + "_Hour" + N(j), 0, 0xFF));
        z.Min = static_cast<Byte>(r.Needed(prefix + "_Min" + N(j), 0, 0xFF));
        z.Tarif = static_cast<Byte>(r.Needed(prefix + "_Tarif" + N(j), 0, 0xFF));
    }
}

// The largest day and month the meter's holiday date word carries (5 and 4 bits): a larger one
// would be written as another date.
constexpr int LastWordDay = 31;
constexpr int LastWordMonth = 15;

// Holiday Idx, CTarifs, WTarifs, Valid2 and Valid3 stay as they are; nothing is sorted. The counts
// may be missing (no entries), the keys of a declared entry may not.
void ReadSchedule(Reader& r, TTariffList& s) {
    s.CelebCount = r.Count("CelebCount", TTariffList::CelebCapacity);
    for (int i = 1; i <= s.CelebCount; ++i) {
        TCelebItem& c = s.Celeb[static_cast<std::size_t>(i - 1)];
        c.Day = static_cast<Byte>(r.Needed("CDay" + N(i), 0, LastWordDay));
        c.Month = static_cast<Byte>(r.Needed("CMonth" + N(i), 0, LastWordMonth));
        ReadZones(r, "CZoneCount" + N(i), "CZone" + N(i), c.Zones);
    }
    s.SeasonCount = r.Count("SeasonCount", static_cast<int>(s.Season.size()));
    for (int i = 1; i <= s.SeasonCount; ++i) {
        TSeasonItem& m = s.Season[static_cast<std::size_t>(i - 1)];
        m.Month = static_cast<Byte>(r.Needed("SMonth" + N(i), 0, 0xFF));
        ReadZones(r, "SWeekCount" + N(i), "SWeek" + N(i), m.Work);
        ReadZones(r, "SSatCount" + N(i), "SSat" + N(i), m.Sat);
        ReadZones(r, "SSunCount" + N(i), "SSun" + N(i), m.Sun);
    }
    s.Valid1 = r.Int("Valid1", IntMin, IntMax) != 0;
    if (!s.Valid1) return;
    for (int k = 1; k <= TTariffList::MeterCelebSlots; ++k)
        s.CDates.Items[static_cast<std::size_t>(k - 1)] = static_cast<Word>(r.Needed("CDates" + N(k), 0, 0xFFFF));
}

std::string UnreadableReason(FileReadFailure failure) {
    switch (failure) {
        case FileReadFailure::TooLarge:
            return "файл больше " + std::to_string(IniFile::MaxFileSize / (1024 * 1024)) +
                   " МиБ, шаблон так велик не бывает";
        case FileReadFailure::Link: return "символическая ссылка, шаблон по ссылке не открывается";
        case FileReadFailure::NotRegular: return "не обычный файл (устройство или канал)";
        case FileReadFailure::Folder:
        case FileReadFailure::Unreadable: break;
    }
    return "файл не читается";
}

bool Refuse(UserInterface& ui, const std::string& reason) {
    if (!reason.empty()) ui.Note(reason);
    ui.ShowError(TemplateRefused);
    return false;
}

bool LoadFrom(const IniFile& ini, UserInterface& ui, bool& loadPrimary, TTariffList& schedule, TSetupData& setup,
              LoadedPrimaryFields& fields) {
    const Keys version(ini, "Version");
    std::string counter = version.Text("Counter");
    for (char& c : counter) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (counter != "LUMENOR") return Refuse(ui, {});

    // Everything is read into copies first, so a refused file leaves every record as it was.
    TTariffList newSchedule = schedule;
    TSetupData newSetup = setup;
    LoadedPrimaryFields newFields = fields;
    const Keys primaryKeys(ini, "Primary");
    Reader primary(primaryKeys);
    const bool hasPrimary = primary.Int("Valid", IntMin, IntMax) != 0;
    const bool applyPrimary = loadPrimary && hasPrimary;
    if (applyPrimary) ReadPrimary(primary, newSetup, newFields);
    if (!primary.Error().empty()) return Refuse(ui, primary.Error());

    const Keys scheduleKeys(ini, "TariffList");
    Reader tariffs(scheduleKeys);
    ReadSchedule(tariffs, newSchedule);
    if (!tariffs.Error().empty()) return Refuse(ui, tariffs.Error());

    schedule = newSchedule;
    if (applyPrimary) {
        setup = newSetup;
        fields = newFields;
    }
    if (!hasPrimary) loadPrimary = false;
    return true;
}

}  // namespace

bool LoadTemplateText(UserInterface& ui, std::string_view text, bool& loadPrimary, TTariffList& schedule,
                      TSetupData& setup, LoadedPrimaryFields& fields) {
    return LoadFrom(IniFile::Parse(text), ui, loadPrimary, schedule, setup, fields);
}

bool LoadTemplate(UserInterface& ui, const std::string& fileName, bool& loadPrimary, TTariffList& schedule,
                  TSetupData& setup, LoadedPrimaryFields& fields) {
    IniFile::ReadFailure failure = IniFile::ReadFailure::Unreadable;
    const std::optional<IniFile> file = IniFile::Read(fileName, &failure);
    if (!file) return Refuse(ui, PrintableText(fileName) + ": " + UnreadableReason(failure));
    return LoadFrom(*file, ui, loadPrimary, schedule, setup, fields);
}

}  // namespace lumenor
