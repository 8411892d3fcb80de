#include "tariff/TemplateFile.h"

#include <gtest/gtest.h>

#include "ZoneLists.h"

#include <filesystem>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "base/IniFile.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "tariff/Schedule.h"
#include "tariff/TemplatePassword.h"

namespace lumenor {
namespace {

using test::Zones;

using test::RecordingUi;

// The box text is the same for every refused file, so the tests look in ui.Notes to learn which
// check failed.
const std::string Refused = std::string("error: ") + TemplateRefused;

// The three targets of a load, kept together so that a test can create fresh ones and compare them
// before and after. The constructor initialises a complete MeterRecords and copies out the two
// parts a template touches; fields starts with its own defaults.
struct Records {
    TTariffList schedule;
    TSetupData setup;
    LoadedPrimaryFields fields;
    Records() {
        MeterRecords all;
        InitCounterData(all);
        schedule = all.TariffList;
        setup = all.SetupData;
    }
};

// Everything a load may touch, as text, to see that a refused file changed nothing.
std::string Snapshot(const Records& r) {
    TemplatePrimary p;
    p.RelayModes = r.fields.RelayModes;
    // An unset password becomes "-", which keeps it distinct from one that is set but empty.
    p.Pass1 = r.fields.Pass1.value_or("-");
    p.Pass2 = r.fields.Pass2.value_or("-");
    // TemplateText takes the primary values from p and not from the setup record, so the setup's
    // own numbers have to be appended by hand below or a change to them would go unseen.
    std::string text = TemplateText(r.schedule, r.setup, &p);
    for (int v : {int(r.setup.Valid1), int(r.setup.SystemNumber), int(r.setup.Valid2), r.setup.LimPwr,
                  r.setup.LimEng, r.setup.TimeOff, r.setup.FineTarif, int(r.setup.Valid3), r.setup.ComSpeed})
        text += std::to_string(v) + ",";
    // Idx is not part of the template text either. The loop covers the full capacity rather than
    // CelebCount, so a write to an unused slot shows up too.
    for (int i = 0; i < TTariffList::CelebCapacity; ++i) text += std::to_string(r.schedule.Celeb[static_cast<std::size_t>(i)].Idx);
    return text;
}

TEST(TemplateFile, StartScheduleWithoutPrimaryBlock) {
    const Records r;
    const std::string text = TemplateText(r.schedule, r.setup, nullptr);
    // Pins the exact opening, including the CRLF line ends and the section order. Passing no
    // primary values reduces that section to Valid=0.
    EXPECT_TRUE(text.starts_with(
              "[Version]\r\nCounter=LUMENOR\r\nVersion=1\r\n\r\n[Primary]\r\nValid=0\r\n\r\n"
              "[TariffList]\r\nCelebCount=0\r\nSeasonCount=12\r\n"))
        << text;
    // Builds the expected text of the last month: working days, Saturday and Sunday, each with one
    // zone from 00:00 at tariff 1.
    std::string month12;
    for (const char* day : {"SWeek", "SSat", "SSun"}) {
        const std::string d = day;
        month12 += d + "Count12=1\r\n" + d + "12_Hour1=0\r\n" + d + "12_Min1=0\r\n" + d + "12_Tarif1=1\r\n";
    }
    EXPECT_NE(text.find("SMonth12=12\r\n" + month12 + "Valid1=0\r\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("Valid1=0\r\n"));
    // With Valid1 at 0 the table of raw date words is left out altogether.
    EXPECT_EQ(text.find("CDates"), std::string::npos);
}

TEST(TemplateFile, SaveAndLoadReproduceScheduleAndPrimaryValues) {
    test::TempDir dir;
    const std::string file = dir.File("meter.dat");
    Records source;
    TTariffList& s = source.schedule;
    s.CelebCount = 3;
    // The fields are Idx, day, month and zones, so this is 1 May with Idx 7. The Idx values are
    // nonzero so that their loss on loading can be seen below.
    s.Celeb[0] = {7, 1, 5, Zones({{0, 0, 2}, {7, 0, 1}, {23, 30, 3}})};
    s.Celeb[1] = {9, 31, 13, Zones({})};                  // no such date: kept as it stands
    s.Celeb[2] = {2, 7, 1, Zones({{12, 0, 4}, {7, 0, 8}})};  // out of order: kept too
    s.Season[11].Sun = Zones({{0, 0, 5}, {6, 30, 6}});
    s.Valid1 = true;
    // The first three words are 0x21 to 0x23, and the remaining 17 hold the empty mark 0xFFFF.
    for (std::size_t k = 0; k < 20; ++k) s.CDates.Items[k] = k < 3 ? static_cast<Word>(0x21 + k) : 0xFFFF;
    // Only the third entry is filled in, so two entries left at their defaults make the round trip
    // as well.
    source.setup.SWDates.Count = 3;
    source.setup.SWDates.Items[2] = {2031, 0x0C62, 0x8C62};
    TemplatePrimary p;
    p.RelayModes = {true, false, false, false, true, true};
    p.LimPwr = "5000";
    p.LimEng = "";
    p.FineTarif = "3";
    p.TimeOff = "120";
    p.SpeedIndex = 1;
    p.Pass1 = "ab";
    p.Pass2 = "";
    // Larger than a signed 32-bit integer can hold, so the number must be converted as unsigned to
    // come back intact.
    p.SystemNumber = "4000000000";
    RecordingUi ui;
    ASSERT_TRUE(SaveTemplate(ui, file, source.schedule, source.setup, &p));
    const std::string text = test::ReadFile(file);
    // The file stores these two values under each other's key: FineTarif "3" goes to TimeOff and
    // TimeOff "120" to FineTarif. Loading crosses them back, as the 3 and 120 in the setup check
    // below show, so changing only one side would swap the values.
    EXPECT_NE(text.find("\r\nTimeOff=3\r\nFineTarif=120\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nPass1=" + EncodeTemplatePassword("ab") + "\r\nPass2=\r\n"), std::string::npos);
    EXPECT_EQ(EncodeTemplatePassword("ab").size(), 4u);
    EXPECT_NE(text.find("\r\nCDates20=65535\r\n"), std::string::npos);

    Records target;
    // Set beforehand so that the last check can tell a load that clears the field from one that
    // merely leaves it alone.
    target.fields.Pass2 = "kept";
    bool loadPrimary = true;
    ASSERT_TRUE(LoadTemplate(ui, file, loadPrimary, target.schedule, target.setup, target.fields));
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_TRUE(loadPrimary);
    // Saved again, the loaded records give the same file: every holiday, month and zone in order.
    EXPECT_EQ(TemplateText(target.schedule, target.setup, &p), text);
    EXPECT_EQ(target.schedule.Celeb[1].Month, 13);
    EXPECT_EQ(target.schedule.Celeb[0].Idx, 0);  // Idx is not stored
    const TSetupData& setup = target.setup;
    // The empty LimEng text comes back as -1, and speed index 1 becomes 4800.
    EXPECT_EQ(std::vector<int>({setup.LimPwr, setup.LimEng, setup.FineTarif, setup.TimeOff, setup.ComSpeed}),
              std::vector<int>({5000, -1, 3, 120, 4800}));
    EXPECT_TRUE(setup.Valid1 && setup.Valid2 && setup.Valid3);
    EXPECT_EQ(setup.SystemNumber, 4000000000u);
    EXPECT_EQ(target.fields.RelayModes, p.RelayModes);
    EXPECT_EQ(target.fields.Pass1, std::optional<std::string>("ab"));
    EXPECT_FALSE(target.fields.Pass2.has_value());  // empty value: the fields keep their text
}

TEST(TemplateFile, PrimaryBlockRules) {
    // Section, key and counter name are in a different case from what the program writes, so these
    // loads also show that matching ignores case.
    const std::string head = "[version]\r\ncounter=Lumenor\r\n[Primary]\r\n";
    const std::string schedule = "[TariffList]\r\nCelebCount=1\r\nCDay1=8\r\nCMonth1=3\r\nCZoneCount1=0\r\n";
    {  // "Valid" 0: only the schedule changes, and the caller learns there was no primary block.
        Records r;
        const std::string before = Snapshot(r);
        bool loadPrimary = true;
        RecordingUi ui;
        ASSERT_TRUE(LoadTemplateText(ui, head + "Valid=0\r\nLimPwr=7\r\n" + schedule, loadPrimary, r.schedule,
                                     r.setup, r.fields));
        EXPECT_FALSE(loadPrimary);
        EXPECT_EQ(r.schedule.CelebCount, 1);
        // The block does contain LimPwr=7, but with Valid at 0 it is not applied and the start
        // value 0 stays.
        EXPECT_EQ(r.setup.LimPwr, 0);
        EXPECT_FALSE(r.setup.Valid2);
    }
    {  // The caller may keep the primary block out.
        Records r;
        bool loadPrimary = false;
        RecordingUi ui;
        ASSERT_TRUE(LoadTemplateText(ui, head + "Valid=1\r\nLimPwr=7\r\n" + schedule, loadPrimary, r.schedule,
                                     r.setup, r.fields));
        EXPECT_EQ(r.setup.LimPwr, 0);
        EXPECT_EQ(r.schedule.CelebCount, 1);
    }
    {  // Texts that do not convert, and a speed index out of the list, keep or clear without a box.
        Records r;
        // Values that differ from the defaults, so that "kept" can be told from "reset" after the
        // load.
        r.setup.ComSpeed = 2400;
        r.setup.SystemNumber = 77;
        bool loadPrimary = true;
        RecordingUi ui;
        ASSERT_TRUE(LoadTemplateText(ui, head + "Valid=1\r\nLimPwr=\r\nLimEng=12a\r\nTimeOff=-4\r\nComSpeed=7\r\n"
                                            "SystemNumber=-1\r\nRelay_Mode2=5\r\n",
                                     loadPrimary, r.schedule, r.setup, r.fields));
        EXPECT_TRUE(ui.Boxes().empty());
        // An empty text and "12a" both give -1. The -4 stored under the key TimeOff is a proper
        // number and lands in FineTarif, and speed index 7 is outside the list, so 2400 stays.
        EXPECT_EQ(std::vector<int>({r.setup.LimPwr, r.setup.LimEng, r.setup.FineTarif, r.setup.ComSpeed}),
                  std::vector<int>({-1, -1, -4, 2400}));
        EXPECT_EQ(r.setup.SystemNumber, 77u);
        EXPECT_FALSE(r.setup.Valid1);
        EXPECT_EQ(r.setup.SWDates.Count, 0);  // missing count reads 0
        // Any nonzero number counts as on: Relay_Mode2=5 sets the second flag, and the missing
        // keys read as off.
        EXPECT_EQ(r.fields.RelayModes, (std::array<bool, 6>{false, true, false, false, false, false}));
        EXPECT_EQ(r.schedule.SeasonCount, 0);  // no "SeasonCount": no month entries
    }
}

TEST(TemplateFile, BrokenFilesAreRefusedAndChangeNothing) {
    const std::string ok = "[Version]\r\nCounter=LUMENOR\r\n";
    const std::string primary = "[Primary]\r\nValid=1\r\nLimPwr=100\r\n";
    // One month with its Saturday and Sunday lists; each case gives the working days' count.
    const std::string tariff = "[TariffList]\r\nSeasonCount=1\r\nSMonth1=1\r\nSSatCount1=0\r\nSSunCount1=0\r\n";
    const std::string week = tariff + "SWeekCount1=0\r\n";
    const std::string holiday1 = "CelebCount=1\r\nCDay1=5\r\nCMonth1=3\r\nCZoneCount1=1\r\n";
    const struct {
        const char* name;
        std::string text;
        const char* reason;  // in the note; empty when the file is no template at all
    } cases[] = {
        {"empty file", "", ""},
        {"no [Version]", primary + week, ""},
        {"another counter", "[Version]\r\nCounter=OTHER\r\n" + week, ""},
        {"counter in another section", "[Primary]\r\nCounter=LUMENOR\r\n" + week, ""},
        {"binary junk", std::string("\0\xFF[\x01=\x80\n\n=", 10), ""},
        {"too many holidays", ok + week + "CelebCount=51\r\n", "CelebCount=51"},
        {"negative holiday count", ok + week + "CelebCount=-1\r\n", "CelebCount=-1"},
        {"count that is no number", ok + week + "CelebCount=lots\r\n", "CelebCount=lots"},
        {"count beyond 64 bits", ok + week + "CelebCount=99999999999999999999999\r\n", "CelebCount=9999"},
        {"too many zones", ok + tariff + "SWeekCount1=257\r\n", "SWeekCount1=257"},
        {"hour beyond a byte", ok + tariff + "SWeekCount1=1\r\nSWeek1_Hour1=256\r\nSWeek1_Min1=0\r\nSWeek1_Tarif1=1\r\n",
         "SWeek1_Hour1=256"},
        {"tariff negative", ok + tariff + "SWeekCount1=1\r\nSWeek1_Hour1=0\r\nSWeek1_Min1=0\r\nSWeek1_Tarif1=-1\r\n",
         "SWeek1_Tarif1=-1"},
        {"too many months", ok + "[TariffList]\r\nSeasonCount=13\r\n", "SeasonCount=13"},
        {"date word beyond 16 bits", ok + week + "Valid1=1\r\nCDates20=65536\r\n", "CDates"},
        {"fault after good holidays",
         ok + week + "CelebCount=2\r\nCDay1=1\r\nCMonth1=1\r\nCZoneCount1=0\r\nCDay2=300\r\n", "CDay2=300"},
        {"too many time changes", ok + primary + "SWDatesCount=51\r\n" + week, "SWDatesCount=51"},
        {"change word beyond 16 bits", ok + primary + "SWDatesCount=1\r\nSWDatesWin1=70000\r\n" + week,
         "SWDatesWin1=70000"},
        {"primary flag no number", ok + "[Primary]\r\nValid=yes\r\n" + week, "Valid=yes"},
        // The value is quoted in the note: a terminal must not obey what it holds.
        {"value with escape sequences", ok + "[Primary]\r\nValid=\x1B[2J\x1B]0;x\x07\r\n" + week,
         "Valid=\\x1B[2J\\x1B]0;x\\x07: ожидается"},
        // A holiday date the meter's date word cannot carry would be written as another date.
        {"holiday month past 15", ok + week + "CelebCount=1\r\nCDay1=5\r\nCMonth1=17\r\nCZoneCount1=0\r\n",
         "CMonth1=17"},
        {"holiday day past 31", ok + week + "CelebCount=1\r\nCDay1=33\r\nCMonth1=1\r\nCZoneCount1=0\r\n",
         "CDay1=33"},
        // Declared entries whose keys are missing: a file cut short.
        {"holiday without its date", ok + week + "CelebCount=1\r\nCMonth1=1\r\nCZoneCount1=0\r\n", "CDay1"},
        {"holiday without its zone count", ok + week + "CelebCount=1\r\nCDay1=1\r\nCMonth1=1\r\n", "CZoneCount1"},
        {"zone without its tariff", ok + week + holiday1 + "CZone1_Hour1=0\r\nCZone1_Min1=0\r\n", "CZone1_Tarif1"},
        {"month without its Sunday", ok + "[TariffList]\r\nSeasonCount=1\r\nSMonth1=1\r\nSWeekCount1=0\r\nSSatCount1=0\r\n",
         "SSunCount1"},
        {"month without its number", ok + "[TariffList]\r\nSeasonCount=1\r\nSWeekCount1=0\r\nSSatCount1=0\r\nSSunCount1=0\r\n",
         "SMonth1"},
        {"date table cut short", ok + week + "Valid1=1\r\nCDates1=65535\r\n", "CDates2"},
    };
    for (const auto& c : cases) {
        Records r;
        r.schedule.Celeb[0].Idx = 4;
        const std::string before = Snapshot(r);
        bool loadPrimary = true;
        RecordingUi ui;
        EXPECT_FALSE(LoadTemplateText(ui, c.text, loadPrimary, r.schedule, r.setup, r.fields)) << c.name;
        EXPECT_EQ(ui.Boxes(), std::vector<std::string>{Refused}) << c.name;
        EXPECT_EQ(Snapshot(r), before) << c.name;
        EXPECT_TRUE(loadPrimary) << c.name;
        const std::string note = ui.Notes.empty() ? "" : ui.Notes.front();
        if (*c.reason) EXPECT_NE(note.find(c.reason), std::string::npos) << c.name << ": " << note;
        else EXPECT_TRUE(ui.Notes.empty()) << c.name << ": " << note;
    }
}

TEST(TemplateFile, TemplateCutAnywhereInsideItsEntriesIsRefused) {
    Records source;
    TTariffList& s = source.schedule;
    s.CelebCount = 3;
    for (int i = 0; i < 3; ++i) {
        s.Celeb[static_cast<std::size_t>(i)].Day = static_cast<Byte>(i + 1);
        s.Celeb[static_cast<std::size_t>(i)].Month = 5;
        // Borrows the one-zone list of the first month, so cuts inside a holiday's zone keys are
        // covered too.
        s.Celeb[static_cast<std::size_t>(i)].Zones = s.Season[0].Work;
    }
    const std::string text = TemplateText(s, source.setup, nullptr);
    // The search runs from the end and gives the start of the line that opens the last list. The
    // final cut tried is just before that line, which leaves the twelfth month without its Sunday
    // count.
    const std::size_t lastMonthCount = text.rfind("SSunCount12=");
    // Cut after any line up to the last month's Sunday list: a declared entry lacks a key. Only a
    // cut just before the month count cannot be told from a file that has no months at all.
    for (std::size_t cut = text.find("CelebCount="); cut < lastMonthCount; cut = text.find('\n', cut) + 1) {
        // 12 is the length of "SeasonCount=". The comparison looks at the line after the cut, the
        // first one that would be dropped.
        if (text.compare(text.find('\n', cut) + 1, 12, "SeasonCount=") == 0) continue;
        Records r;
        bool loadPrimary = false;
        RecordingUi ui;
        EXPECT_FALSE(LoadTemplateText(ui, text.substr(0, text.find('\n', cut) + 1), loadPrimary, r.schedule, r.setup,
                                      r.fields))
            << "cut after: " << text.substr(cut, text.find('\n', cut) - cut);
    }
}

// A file far larger than any template, or no regular file at all, is refused before it is read;
// the note says why, naming the limit when the file is too large. A file right at the limit loads.
TEST(TemplateFile, FilesThatCannotBeReadWholeAreRefused) {
    test::TempDir dir;
    // A complete template with one month, so only the size decides whether the padded files load.
    const std::string head = "[Version]\r\nCounter=LUMENOR\r\n[TariffList]\r\nSeasonCount=1\r\nSMonth1=1\r\n"
                             "SWeekCount1=0\r\nSSatCount1=0\r\nSSunCount1=0\r\n";
    const std::string atLimit = dir.File("limit.dat"), oversized = dir.File("big.dat"), huge = dir.File("huge.dat");
    // The sizes are the limit itself, one byte more, and 16 * 2^20 bytes. The first pair is
    // spelled out so that the type of the list can be deduced for the other two.
    for (const auto& [file, size] : {std::pair{atLimit, IniFile::MaxFileSize}, {oversized, IniFile::MaxFileSize + 1},
                                     {huge, std::uintmax_t{16} << 20}}) {
        // The keys are written first and the file is stretched afterwards, which gives an exact
        // size with the keys still at the front.
        test::WriteFile(file, head);
        std::filesystem::resize_file(file, size);  // zeros after the keys
    }
    std::filesystem::create_directory(dir.File("folder.dat"));
    const struct {
        std::string file;
        std::string note;  // empty: the file loads
    } cases[] = {
        {atLimit, ""},
        {oversized, oversized + ": файл больше 4 МиБ, шаблон так велик не бывает"},
        {huge, huge + ": файл больше 4 МиБ, шаблон так велик не бывает"},
        {dir.File("folder.dat"), dir.File("folder.dat") + ": файл не читается"},
        {dir.File("absent.dat"), dir.File("absent.dat") + ": файл не читается"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Records r;
        const std::string before = Snapshot(r);
        bool loadPrimary = true;
        RecordingUi ui;
        const bool loaded = LoadTemplate(ui, c.file, loadPrimary, r.schedule, r.setup, r.fields);
        if (c.note.empty()) {
            EXPECT_TRUE(loaded);
            // The zeros after the keys do not disturb the load: the one declared month is there.
            EXPECT_EQ(r.schedule.SeasonCount, 1);
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(ui.Boxes(), std::vector<std::string>{Refused});
        EXPECT_EQ(ui.Notes, std::vector<std::string>{c.note});
        EXPECT_EQ(Snapshot(r), before);
    }
}

// Every list full and every number at its widest (a holiday's day and month at the widest its date
// word carries): the largest file the program writes loads back whole, well inside the size limit.
TEST(TemplateFile, LargestTemplateLoadsBack) {
    Records full;
    TTariffList& s = full.schedule;
    // Fills a list to its capacity with three-digit values, the longest a byte can print.
    auto fill = [](TZoneList& zones) {
        zones.Count = TZoneList::Capacity;
        for (TZoneItem& z : zones.Zone) z = {255, 255, 255};
    };
    s.CelebCount = TTariffList::CelebCapacity;
    for (TCelebItem& c : s.Celeb) {
        c.Day = 31;
        c.Month = 15;
        fill(c.Zones);
    }
    s.SeasonCount = static_cast<int>(s.Season.size());
    for (TSeasonItem& m : s.Season) {
        // Unlike a holiday's month, the month number of a season entry is not held to 15, so the
        // full byte range has to load.
        m.Month = 255;
        for (TZoneList* zones : {&m.Work, &m.Sat, &m.Sun}) fill(*zones);
    }
    // Needed for the date words to be written at all.
    s.Valid1 = true;
    s.CDates.Items.fill(0xFFFF);
    full.setup.SWDates.Count = TCounterSummerWinterDates::Capacity;
    // The smallest int prints as eleven characters with its sign, longer than any other int.
    for (TSummerWinterItem& item : full.setup.SWDates.Items) item = {std::numeric_limits<int>::min(), 0xFFFF, 0xFFFF};
    TemplatePrimary primary;
    primary.LimPwr = primary.LimEng = primary.FineTarif = primary.TimeOff = "999999";
    primary.Pass1 = primary.Pass2 = "пароль!!";
    primary.SystemNumber = "4294967295";

    test::TempDir dir;
    const std::string file = dir.File("full.dat");
    RecordingUi ui;
    ASSERT_TRUE(SaveTemplate(ui, file, full.schedule, full.setup, &primary));
    const auto size = std::filesystem::file_size(file);
    // The lower bound proves that the lists really were written full: 50 holidays and 12 * 3 month
    // lists make 86 lists, and 256 zones of three lines each give 66048 lines.
    EXPECT_GT(size, 1000000u);
    EXPECT_LT(size, IniFile::MaxFileSize / 2) << "the limit leaves a wide margin";

    Records r;
    bool loadPrimary = true;
    ASSERT_TRUE(LoadTemplate(ui, file, loadPrimary, r.schedule, r.setup, r.fields));
    // Both texts use the same primary values, so this compares the schedule and the time changes,
    // not the loaded primary fields.
    EXPECT_EQ(TemplateText(r.schedule, r.setup, &primary), TemplateText(full.schedule, full.setup, &primary));
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST(TemplateFile, FullSizedFileLoadsAndHostileZonesStayInTheDay) {
    std::string text = "[Version]\r\nCounter=LUMENOR\r\n[TariffList]\r\nCelebCount=50\r\n";
    for (int i = 1; i <= 50; ++i) {
        const std::string n = std::to_string(i);
        text += "CDay" + n + "=31\r\nCMonth" + n + "=15\r\nCZoneCount" + n + "=256\r\n";
        // The hours run down from 255 to 0, each with minute 255 and tariff 255. These fit a byte,
        // so the load accepts them, and it is the conversion for writing that has to bring them
        // into a day.
        for (int j = 1; j <= 256; ++j)
            text += "CZone" + n + "_Hour" + std::to_string(j) + "=" + std::to_string(256 - j) + "\r\nCZone" + n +
                    "_Min" + std::to_string(j) + "=255\r\nCZone" + n + "_Tarif" + std::to_string(j) + "=255\r\n";
    }
    Records r;
    bool loadPrimary = true;
    RecordingUi ui;
    ASSERT_TRUE(LoadTemplateText(ui, text, loadPrimary, r.schedule, r.setup, r.fields));
    ASSERT_EQ(r.schedule.CelebCount, 50);
    EXPECT_EQ(r.schedule.Celeb[49].Zones.Count, 256);
    // Descending hours far past midnight, tariff 255: written as one day of the highest tariff.
    const TCounterCelebTarif table = CelebTableForWriting(r.schedule, 49);
    for (const Byte t : table.Celeb) EXPECT_EQ(t, 8);
}

TEST(TemplateFile, SaveReplacesTheFileOrSaysItCannot) {
    test::TempDir dir;
    const std::string file = dir.File("t.dat");
    test::WriteFile(file, "old contents that are longer than nothing");
    const Records r;
    RecordingUi ui;
    ASSERT_TRUE(SaveTemplate(ui, file, r.schedule, r.setup, nullptr));
    EXPECT_EQ(test::ReadFile(file), TemplateText(r.schedule, r.setup, nullptr));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left

    // The parent folder does not exist, so the file cannot be created. The single box expected
    // next also shows that the successful save before it raised none.
    EXPECT_FALSE(SaveTemplate(ui, dir.File("missing/t.dat"), r.schedule, r.setup, nullptr));
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{std::string("error: ") + TemplateNotWritten});
}

TEST(TemplatePassword, MaskedHexRoundTrip) {
    // Besides plain digits and letters the list has Cyrillic text and the bytes 0x01, 0x7F and
    // 0xFF, which would show a mistake in handling control characters or signed chars.
    for (const std::string& password :
         std::vector<std::string>{"90817263", "ab", "Z", "пароль", std::string("\x01\x7F\xFF", 3)}) {
        const std::string text = EncodeTemplatePassword(password);
        EXPECT_EQ(text.size(), password.size() * 2);
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
        EXPECT_EQ(DecodeTemplatePassword(text), password);
    }
    // The literal is the unmasked hex of the digits: '9' is 39, '0' is 30 and so on.
    EXPECT_NE(EncodeTemplatePassword("90817263"), "3930383137323633");  // masked, not the plain codes
    EXPECT_EQ(EncodeTemplatePassword(""), "");
    // Empty text decodes to no value rather than to an empty password, so the two functions are
    // inverse only for non-empty passwords.
    EXPECT_FALSE(DecodeTemplatePassword("").has_value());
    EXPECT_FALSE(DecodeTemplatePassword("zz").has_value());  // only upper-case digits count
}

}  // namespace
}  // namespace lumenor
