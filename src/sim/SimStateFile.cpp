// The simulated meter's state file: section [Meter] of a settings-style file. Single values are
// numbers; tables are one key per row (numbers separated by blanks) or hexadecimal text.
#include <charconv>
#include <cstdio>
#include <sstream>

#include "SimState.h"
#include "base/IniFile.h"
#include "base/Numbers.h"
#include "meter/Password.h"

namespace lumenor::sim {
namespace {

// Reads and writes one meter's state as text keys in a single section of an ini file. Scalars,
// Passwords, HexRows and NumberRows pair keys with fields and hand each pair to a callback, so
// LoadState and SaveState walk the same lists and cannot disagree about a key. Loader turns text
// into fields and keeps the first error. Lists of varying length go through Loader::List and
// SaveList, which share a count key and numbered rows. Loading has a fixed order: the clock, then
// the archive fill that depends on it, then the listed months and events.
constexpr char Section[] = "Meter";

// Every single-valued field with its key; the same list serves loading and saving.
template <typename State, typename F>
void Scalars(State& s, F&& f) {
    f("SerialNumber", s.SerialNumber);
    f("SystemNumber", s.SystemNumber);
    f("GroupAddress", s.GroupAddress);
    f("VerHard", s.VerHard);
    f("NameSoft", s.NameSoft);
    f("VerSoft", s.VerSoft);
    f("FirmwareCRC", s.FirmwareCrc);
    f("ProductYear", s.ProductYear);
    f("ProductMonth", s.ProductMonth);
    f("ProductDay", s.ProductDay);
    f("LimPwr", s.LimPwr);
    f("LimEng", s.LimEng);
    f("TimeOff", s.TimeOff);
    f("FineTarif", s.FineTarif);
    f("StateBits", s.StateBits);
    f("LoadPwr", s.LoadPwr);
    f("Voltage", s.Voltage);
    f("RemPwrLimit", s.RemPwrLimit);
    f("RemRelay", s.RemRelay);
    f("RemTimeOff", s.RemTimeOff);
    f("ClockOffsetMs", s.ClockOffsetMs);
    f("SlicesSince", s.SlicesSince);
    f("SlicesPerAnswer", s.SlicesPerAnswer);
    f("ClockCalibration", s.ClockCalibration);
    f("HighConstMode", s.HighConstMode);
    // The Metro fields are nested in the state but flat in the file. Keys are the file's format:
    // after a key is renamed, Loader::Scalar finds nothing in an older file and the field keeps
    // its previous value.
    f("ConstClock", s.Metro.const_clock);
    f("PhaseCorr", s.Metro.c_PHASECORR1);
    f("GainCorr", s.Metro.c_GAINCORR1);
    f("PowerOffset", s.Metro.c_POFFSET1);
    f("StartCurrent", s.Metro.c_STARTCURR);
    f("CorrComp", s.Metro.c_CORRCOMP);
    f("VoltageCoef", s.Metro.kv1_10_2power32);
}

// Kept apart from Scalars because a password is stored as text, not as a number.
template <typename State, typename F>
void Passwords(State& s, F&& f) {
    f("Password1", s.Password1);
    f("Password2", s.Password2);
    f("GroupPassword1", s.GroupPassword1);
    f("GroupPassword2", s.GroupPassword2);
}

// Fixed-size byte tables written as hexadecimal text, one key per row.
template <typename State, typename F>
void HexRows(State& s, F&& f) {
    // Rows count from 1 in the file and from 0 in the array, so CelebTarif1 is CelebTarifs[0]. The
    // array's size ends the loop, so no count key is needed, and a row absent from the file leaves
    // that entry as it was.
    for (std::size_t i = 0; i < s.CelebTarifs.size(); ++i) f("CelebTarif" + std::to_string(i + 1), s.CelebTarifs[i]);
    for (std::size_t i = 0; i < s.WorkTarifs.size(); ++i) f("WorkTarif" + std::to_string(i + 1), s.WorkTarifs[i]);
    for (std::size_t i = 0; i < s.ReserveCelebTarifs.size(); ++i)
        f("ReserveCelebTarif" + std::to_string(i + 1), s.ReserveCelebTarifs[i]);
    for (std::size_t i = 0; i < s.ReserveWorkTarifs.size(); ++i)
        f("ReserveWorkTarif" + std::to_string(i + 1), s.ReserveWorkTarifs[i]);
}

// Fixed-size number tables written as one row of numbers.
template <typename State, typename F>
void NumberRows(State& s, F&& f) {
    f("Registers", s.Registers);
    f("CelebDates", s.CelebDates);
    f("ReserveCelebDates", s.ReserveCelebDates);
    f("ClockCalibDT", s.Metro.ClockCalibDT);
    f("MetroCalibDT", s.Metro.MetroCalibDT);
}

// Stops at the first zero byte, so the padding of a short password does not reach the file.
std::string PasswordText(const Password8& p) {
    std::string text;
    for (const Byte b : p) {
        if (b == 0) break;
        if (b < 0x80) {
            text += static_cast<char>(b);
        } else {
            // The byte is taken as the code point of the same number and written in UTF-8: 0xE9
            // gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            text += static_cast<char>(0xC0 | b >> 6);
            text += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

// The 64-bit reading comes first so that large values keep their full width; text it refuses gets
// a second try as an ini integer, which is limited to 32 bits.
bool ParseScalar(const std::string& text, std::int64_t& value) {
    std::int32_t narrow = 0;
    if (ParseInt64(text, value)) return true;
    if (!ParseIniInteger(text, narrow)) return false;
    value = narrow;
    return true;
}

// Goes on after a bad word, so the row's length is the number of words even when ok is false.
// Empty text gives an empty row with ok true; the width check in Find is what rejects it.
std::vector<std::int64_t> ParseRow(const std::string& text, bool& ok) {
    std::vector<std::int64_t> row;
    std::istringstream in(text);
    std::string word;
    ok = true;
    while (in >> word) {
        std::int64_t v = 0;
        ok = ok && ParseScalar(word, v);
        row.push_back(v);
    }
    return row;
}

template <typename Container>
std::string RowText(const Container& values) {
    std::string text;
    // {5, 0, 12} becomes "5 0 12", which ParseRow splits again.
    for (const auto v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
}

template <std::size_t N>
std::string HexText(const std::array<std::uint8_t, N>& bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += Digits[b >> 4];
        text += Digits[b & 15];
    }
    return text;
}

template <std::size_t N>
bool ParseHex(const std::string& text, std::array<std::uint8_t, N>& out) {
    // Checked first because the loop reads two characters per byte without looking for the end of
    // the text. An 18-byte table needs exactly 36 digits.
    if (text.size() != 2 * N) return false;
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const char* first = text.data() + 2 * i;
        // The end pointer reaches first + 2 only when both characters are hexadecimal digits; "4G"
        // stops after one and is refused.
        if (std::from_chars(first, first + 2, bytes[i], 16).ptr != first + 2) return false;
    }
    // Copied once the whole text has been read, so a bad digit halfway leaves the old bytes in
    // place.
    out = bytes;
    return true;
}

// The order and the ten numbers must match what LoadState asks for under "Month"; EventRow has the
// same tie to the six numbers of "Event".
std::vector<std::int64_t> MonthRow(const SimMonth& m) {
    std::vector<std::int64_t> row{m.Year, m.Month};
    row.insert(row.end(), m.Cntr.begin(), m.Cntr.end());
    return row;
}

std::vector<std::int64_t> EventRow(const SimEvent& e) {
    std::vector<std::int64_t> row{e.Type, e.Time};
    row.insert(row.end(), e.Data.begin(), e.Data.end());
    return row;
}

// Holds references, so the ini file, the file name and the error string must outlive it. A field
// whose key is missing keeps the value the caller put there, so a state file may give just a few
// keys.
class Loader {
public:
    Loader(const IniFile& ini, const std::string& fileName, std::string& error)
        : ini_(ini), fileName_(fileName), error_(error) {}

    template <typename T>
    void Scalar(const char* key, T& field) {
        std::int64_t v = 0;
        if (const auto text = ini_.Find(Section, key); text && ParseScalar(*text, v)) field = static_cast<T>(v);
    }
    void Password(const char* key, Password8& field) {
        if (const auto text = ini_.Find(Section, key); text && !PasswordFromText(*text, field))
            Fail(key, "cannot be a meter password");
    }
    template <std::size_t N>
    void Hex(const std::string& key, std::array<std::uint8_t, N>& field) {
        if (const auto text = ini_.Find(Section, key); text && !ParseHex(*text, field))
            Fail(key, "needs " + std::to_string(2 * N) + " hexadecimal digits");
    }
    template <typename T, std::size_t N>
    void Row(const std::string& key, std::array<T, N>& field) {
        std::vector<std::int64_t> row;
        // The row is missing or malformed; either way the field keeps its numbers, and Find has
        // recorded the error for a malformed one.
        if (!Find(key, N, row)) return;
        for (std::size_t i = 0; i < N; ++i) field[i] = static_cast<T>(row[i]);
    }
    // Rows "Key1" ... "KeyN" after a count "KeyCount"; each row is `width` numbers.
    template <typename T, typename Make>
    void List(const std::string& key, std::size_t width, std::vector<T>& list, Make make) {
        std::int64_t count = 0;
        const auto text = ini_.Find(Section, key + "Count");
        // Without a count key the list stays as it is, whereas a count of 0 empties it.
        if (!text) return;
        if (!ParseScalar(*text, count) || count < 0) return Fail(key + "Count", "is not a count");
        std::vector<T> loaded;
        for (std::int64_t i = 1; i <= count; ++i) {
            std::vector<std::int64_t> row;
            // For a row of the wrong width Find has already recorded its message, and Fail keeps
            // the first one, so "is missing" does not replace it.
            if (!Find(key + std::to_string(i), width, row)) return Fail(key + std::to_string(i), "is missing");
            loaded.push_back(make(row));
        }
        // Replaced in one step: if row 3 of 5 fails, the old list is still whole.
        list = std::move(loaded);
    }

private:
    bool Find(const std::string& key, std::size_t width, std::vector<std::int64_t>& row) {
        const auto text = ini_.Find(Section, key);
        if (!text) return false;
        bool ok = false;
        row = ParseRow(*text, ok);
        if (ok && row.size() == width) return true;
        Fail(key, "needs " + std::to_string(width) + " numbers");
        return false;
    }
    void Fail(const std::string& key, const std::string& why) {
        // Later errors are dropped, but loading goes on with the remaining fields.
        if (error_.empty()) error_ = fileName_ + ": " + key + " " + why;
    }

    const IniFile& ini_;
    const std::string& fileName_;
    std::string& error_;
};

void LoadSummerWinter(Loader& load, SimState& s) {
    // Starts from the current entries because List leaves rows alone when the count key is
    // missing; the assignment below then puts the same entries back.
    std::vector<std::pair<int, SimSummerWinter>> rows(s.SummerWinter.begin(), s.SummerWinter.end());
    load.List("SummerWinter", 3, rows, [](const std::vector<std::int64_t>& r) {
        return std::pair<int, SimSummerWinter>{static_cast<int>(r[0]), {static_cast<std::uint16_t>(r[1]),
                                                                        static_cast<std::uint16_t>(r[2])}};
    });
    s.SummerWinter = {rows.begin(), rows.end()};
}

template <typename T, typename Row>
void SaveList(IniFile& ini, const std::string& key, const std::vector<T>& list, Row row) {
    // The count decides what List reads: with a count of 2, a Month3 row left from an earlier,
    // longer list is ignored.
    ini.WriteString(Section, key + "Count", std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) ini.WriteString(Section, key + std::to_string(i + 1), RowText(row(list[i])));
}

}  // namespace

// The error string must be empty on entry, because its being empty at the end is the result. On
// false the state may already hold the values that could be read.
bool LoadState(const std::string& fileName, SimState& s, std::string& error) {
    const IniFile ini = IniFile::Load(fileName);
    if (!ini.HasSection(Section)) {
        error = fileName + ": no [Meter] section";
        return false;
    }
    Loader load(ini, fileName, error);
    Scalars(s, [&](const char* key, auto& field) { load.Scalar(key, field); });
    Passwords(s, [&](const char* key, Password8& field) { load.Password(key, field); });
    HexRows(s, [&](const std::string& key, auto& field) { load.Hex(key, field); });
    NumberRows(s, [&](const char* key, auto& field) { load.Row(key, field); });
    if (const auto clock = ini.Find(Section, "Clock")) {
        // A meter read on a day of its own, whenever the simulator runs: "DD.MM.YYYY hh:nn:ss".
        int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
        TDateTime at = 0;
        // %2d takes at most two digits, so "5.3.2014 7:05:00" is read too. A date that cannot be
        // encoded is reported like bad syntax.
        if (std::sscanf(clock->c_str(), "%2d.%2d.%4d %2d:%2d:%2d", &day, &month, &year, &hour, &minute, &second) == 6 &&
            TryEncodeDateTime({year, month, day, hour, minute, second, 0}, at))
            SetMeterClock(s, at);
        else if (error.empty())
            error = fileName + ": Clock is not DD.MM.YYYY hh:nn:ss";
    }
    // Comes after the clock because the fill is given MeterNow, and before the lists so that
    // months and events in the file replace the filled ones. Text other than "1" leaves it off.
    if (const auto full = ini.Find(Section, "FullArchive"); full && *full == "1") FillFullArchive(s, MeterNow(s));
    load.List("Month", 10, s.Months, [](const std::vector<std::int64_t>& r) {
        SimMonth m{static_cast<int>(r[0]), static_cast<int>(r[1]), {}};
        // Year and month take r[0] and r[1], so counter i is at r[2 + i]. List has checked the
        // width before it calls this.
        for (std::size_t i = 0; i < 8; ++i) m.Cntr[i] = static_cast<std::uint32_t>(r[2 + i]);
        return m;
    });
    load.List("Event", 6, s.Events, [](const std::vector<std::int64_t>& r) {
        SimEvent e{static_cast<std::uint8_t>(r[0]), static_cast<std::uint32_t>(r[1]), {}};
        for (std::size_t i = 0; i < 4; ++i) e.Data[i] = static_cast<std::uint8_t>(r[2 + i]);
        return e;
    });
    LoadSummerWinter(load, s);
    return error.empty();
}

bool SaveState(const std::string& fileName, const SimState& state) {
    // A held clock is saved where it stands, so that a later run goes on from there.
    SimState s = state;
    if (s.ClockHeldAt) {
        s.ClockHeldAt.reset();
        // The time is asked of the original, which is still held; the copy has lost its hold and
        // is set to that time.
        SetMeterClock(s, MeterNow(state));
    }
    // The file's present content is loaded first, so that keys not written here are carried over
    // into the saved file.
    IniFile ini = IniFile::Load(fileName);
    Scalars(s, [&](const char* key, const auto& field) { ini.WriteString(Section, key, std::to_string(field)); });
    Passwords(s, [&](const char* key, const Password8& field) { ini.WriteString(Section, key, PasswordText(field)); });
    HexRows(s, [&](const std::string& key, const auto& field) { ini.WriteString(Section, key, HexText(field)); });
    NumberRows(s, [&](const char* key, const auto& field) { ini.WriteString(Section, key, RowText(field)); });
    SaveList(ini, "Month", s.Months, MonthRow);
    SaveList(ini, "Event", s.Events, EventRow);
    std::vector<std::vector<std::int64_t>> sw;
    for (const auto& [year, w] : s.SummerWinter) sw.push_back({year, w.Summer, w.Winter});
    SaveList(ini, "SummerWinter", sw, [](const std::vector<std::int64_t>& r) { return r; });
    return ini.Save(fileName);
}

}  // namespace lumenor::sim
