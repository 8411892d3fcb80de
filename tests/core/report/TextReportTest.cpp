// "Сохранить как текст" against the simulated meter: the whole file, the tolerated failures, and
// the file left alone when the read-out does not complete.
#include <gtest/gtest.h>

#include <filesystem>

#include "meter/Encodings.h"
#include "pages/ParametersPage.h"
#include "report/Cp1251.h"
#include "report/TextReport.h"
#include "support/RequestCodes.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using Lines = std::vector<std::string>;

// Holiday 7 January: tariff 1 until 08:00, then tariff 2.
sim::PackedDay HolidayDay() {
    std::array<std::uint8_t, 48> slots{};
    for (int k = 0; k < 48; ++k) slots[static_cast<std::size_t>(k)] = k < 16 ? 1 : 2;
    return PackTariffSlots(slots);
}

// A meter whose answers do not depend on today, the clock apart (answered by a fixed reply below).
sim::SimState KnownMeter() {
    sim::SimState s = sim::DefaultState();
    s.StateBits = StateBit::EightTariffs | StateBit::RelayDisconnected | StateBit::CaseCoverOpen |
                  StateBit::EraseAllowed | StateBit::RelayOffOnOvervoltage | (1u << 21);
    s.SummerWinter = {{14, {EncodeSummerWinter({2, 30, 3, false}), EncodeSummerWinter({3, 26, 10, false})}},
                      {15, {NoChangeBit, NoChangeBit}}};
    s.CelebDates.fill(0xFFFF);
    s.CelebDates[0] = EncodeHolidayDate(7, 1);
    s.CelebTarifs[0] = HolidayDay();
    return s;
}

// 28.02.2014 03:04:05, a Friday.
const std::vector<std::uint8_t> FixedClock = {5, 4, 3, 14, 2, 28, 4};

// The group address the identification block states: the one this read-out read, or the one held
// before when it did not answer.
Lines ExpectedStart(const std::string& groupAddress) {
    return {"Идентификационные данные счетчика",
            "Серийный номер: \t3141592",
            "Системный номер: \t25425792",
            "Групповой адрес: \t" + groupAddress,
            "Дата производства: \t28.02.2014",
            "Версия аппаратной части: \t0102",
            "Версия встроенного ПО: \t0210",
            "Имя встроенного ПО: \t4C55 4D31",
            "КС встроенного ПО: \tC0FF EE42",
            "",
            "Переменные счетчика",
            "Лимит мощности, Вт: \t5000",
            "Лимит энергии, кВт*ч: \t300",
            "Штрафной тариф, 1...8: \t4",
            "Длительность ограничения, с: \t120",
            "Число тарифов: \t8",  // the state word of this read-out, not the one held before (0: 4 tariffs)
            "",
            "Параметры счетчика",
            "Летнее/зимнее время",
            "Отключение при перенапряжении",
            "Стирание данных разрешено",
            "Скорость RS-485: \t4800 бод",
            "",
            "Даты перехода на летнее/зимнее время",
            "2014\t ЛВ: 30.03   02 ч.\t ЗВ: 26.10   03 ч.",
            "2015",
            "",
            "Метрологические константы счетчика",
            "const_clock: \t0000 0000 0000",
            "Период часов: \t1.0",
            "c_PHASECORR1: \t0100",
            "c_GAINCORR1: \t4000",
            "c_POFFSET1: \t0002 7A3C",
            "c_STARTCURR: \t0000 1234",
            "c_CORRCOMP: \t0102",
            "kv1_10_2power32: \t1234 5678",
            "Дата калибровки часов: \t28.02.2014 12:00:00",
            "Дата калиб. метр. хар-к: \t28.02.2014 12:30:00"};
}

const Lines GroupAddressLines = {"", "Групповой адрес: \t258"};

Lines ExpectedSchedule() {
    Lines out = {"", "Тарифное расписание. Даты праздничных дней.", "7 января", "00:00\t тариф 1", "08:00\t тариф 2",
                 "", "Тарифные зоны рабочих, субботних и воскресных дней."};
    const char* names[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                           "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    for (const char* name : names) {
        // Day tariff 1 from 07:00 to 23:00 on working days and Saturdays, night tariff 2 on Sundays.
        out.insert(out.end(), {name, "Рабочие дни:", "00:00\t тариф 2", "07:00\t тариф 1", "23:00\t тариф 2",
                               "Субботние дни:", "00:00\t тариф 2", "07:00\t тариф 1", "23:00\t тариф 2",
                               "Воскресные дни:", "00:00\t тариф 2"});
    }
    return out;
}

const Lines ClockLines = {"", "Показания часов/календаря", "28.02.2014 03:04:05"};

const Lines ReadingAndStateLines = {"",
                                    "Показания счетчиков электроэнергии",
                                    "Тариф 1, кВт*ч: \t10609.15",
                                    "Тариф 2, кВт*ч: \t6120.77",
                                    "Тариф 3, кВт*ч: \t3250.00",
                                    "Тариф 4, кВт*ч: \t2980.12",
                                    "Тариф 5, кВт*ч: \t0.00",
                                    "Тариф 6, кВт*ч: \t0.00",
                                    "Тариф 7, кВт*ч: \t0.00",
                                    "Тариф 8, кВт*ч: \t0.00",
                                    "Сумма по 4 тарифам, кВт*ч: \t22960.04",
                                    "Сумма по 8 тарифам, кВт*ч: \t22960.04",
                                    "",
                                    "Состояние счетчика",
                                    "Текущая мощность нагрузки, Вт: \t1234",
                                    "Текущее сетевое напряжение, В: \t230.5",
                                    "Состояние нагрузки: \tРеле отключено",
                                    "Состояние датчика вскрытия корпуса: \tКрышка корпуса снята",
                                    "Состояние датчика вскрытия клеммной крышки: "};

Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The file against the expected lines one by one, so that a difference names its line, then as
// bytes: code page 1251, no byte-order mark, CR LF after every line, the last included.
void ExpectReport(const std::string& bytes, const Lines& expected) {
    Lines got;
    for (std::size_t start = 0; start < bytes.size();) {
        const auto end = std::min(bytes.find("\r\n", start), bytes.size());
        got.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        EXPECT_EQ(got[i], Utf8ToCp1251(expected[i])) << "line " << i + 1 << ": " << expected[i];
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_EQ(bytes, ReportFileBytes(expected));
}

class TextReportTest : public SimFixture {
protected:
    void SetUp() override {
        Fault(Cmd::ReadCounterDateTime, 0, sim::FaultKind::Reply);
        std::get<2>(faults.back()).Data = FixedClock;
    }
    void Start(sim::SimState state = KnownMeter()) {
        StartSim(std::move(state), false);
        session->Records->InfoData.GroupAddr = 77;
    }
    static ReportOptions NoArchives() {
        ReportOptions o;
        o.Months = o.Slices = false;
        return o;
    }
    int Requests(std::uint8_t code) {
        std::lock_guard<std::mutex> guard(simulator->MeterLock());
        return simulator->Meter().RequestCount(code);
    }
    std::string File() const { return dir.File("report.txt"); }
    // The frames the log shows as sent, from the first one after skip on.
    Lines SentFrames(std::size_t skip = 0) const {
        static const std::string label = "\tЗапрос:\t";
        Lines frames;
        for (const std::string& line : LogLines())
            if (const auto at = line.find(label); at != std::string::npos)
                frames.push_back(line.substr(at + label.size()));
        return Lines(frames.begin() + static_cast<std::ptrdiff_t>(std::min(skip, frames.size())), frames.end());
    }
};

TEST_F(TextReportTest, WithoutArchivesHoldsTheMeterSectionsOnly) {
    Start();
    ASSERT_TRUE(SaveTextReport(*session, NoArchives(), File()));

    const Lines expected = Join({ExpectedStart("258"), GroupAddressLines, ExpectedSchedule(), ClockLines, ReadingAndStateLines});
    ExpectReport(ReadFile(File()), expected);
    EXPECT_EQ(ui.Boxes(), Lines{std::string("info: ") + ReportSavedMessage});
    EXPECT_EQ(Requests(Cmd::ReadCounterReadingsPrevMonths) + Requests(Cmd::ReadCounterReadingsPrev30Mins) +
                  Requests(Cmd::ReadCounterEventLog),
              0);
    // The records hold what was read, as after the pages' own reads.
    const MeterRecords& r = *session->Records;
    EXPECT_TRUE(r.InfoData.GroupAddrValid && r.InfoData.Valid5 && r.VarData.Valid1 && r.VarData.Valid3);
    EXPECT_EQ(r.InfoData.GroupAddr, 258);
    EXPECT_EQ(r.TariffList.CelebCount, 1);
}

TEST_F(TextReportTest, ImpossibleClockAndMissingGroupAddressAreLeftOutButTheReadOutGoesOn) {
    std::get<2>(faults.back()).Data = {5, 4, 24, 14, 2, 28, 4};  // hour 24
    Fault(Cmd::ReadGroupAddressCounter, 0, sim::FaultKind::Silent);
    Start();
    session->Settings.MaxTries = 1;
    session->Settings.MaxTimeout = 100;
    ASSERT_TRUE(SaveTextReport(*session, NoArchives(), File()));

    ExpectReport(ReadFile(File()), Join({ExpectedStart("77"), ExpectedSchedule(), ReadingAndStateLines}));
    // Its last try says why, as every step's does; the report is complete all the same.
    EXPECT_EQ(ui.Boxes(), (Lines{"error: Ошибка команды \"Считать групповой адрес счетчика электроэнергии\"",
                                 std::string("info: ") + ReportSavedMessage}));
    EXPECT_FALSE(session->Records->VarData.Valid1);
    EXPECT_FALSE(session->Records->InfoData.GroupAddrValid);
}

TEST_F(TextReportTest, FailedStepLeavesTheEarlierFileUntouched) {
    Fault(Cmd::ReadCounterReadingsPrev30Mins, 2, sim::FaultKind::Silent);
    Start();
    session->Settings.MaxTries = 1;
    session->Settings.MaxTimeout = 100;
    WriteFile(File(), "earlier report");
    ReportOptions o = NoArchives();
    o.Slices = true;
    o.SliceFrom = EncodeDate(2013, 3, 5), o.SliceTo = EncodeDate(2013, 3, 6);

    EXPECT_FALSE(SaveTextReport(*session, o, File()));
    EXPECT_EQ(Requests(Cmd::ReadCounterReadingsPrev30Mins), 2) << "the second request of the slices failed";
    EXPECT_EQ(ReadFile(File()), "earlier report");
    EXPECT_EQ(Requests(Cmd::CloseCounter), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << "the report and the log only";
    for (const std::string& box : ui.Boxes()) EXPECT_EQ(box.find("info:"), std::string::npos) << box;
}

// The report reads the meter's parameters with the page's own steps: after the check and the open,
// the same requests, byte for byte, in the same order; only the page closes the meter there.
TEST_F(TextReportTest, ParametersAreReadWithThePagesRequests) {
    Start();
    ASSERT_TRUE(ReadParameters(*session));
    const Lines page = SentFrames();
    EXPECT_EQ(RequestCodesOf(Log()),
              (std::vector<int>{Cmd::CheckCounter, Cmd::OpenCounter, Cmd::ReadCounterIds, Cmd::ReadCounterVars,
                                Cmd::ReadCounterState, Cmd::ReadCounterSummerWinterDates, Cmd::ReadCounterMetroConsts,
                                Cmd::ReadGroupAddressCounter, Cmd::CloseCounter}));

    ASSERT_TRUE(SaveTextReport(*session, NoArchives(), File()));
    const Lines report = SentFrames(page.size());
    ASSERT_GE(report.size(), page.size());
    const auto beforeClose = [&](const Lines& frames) {
        return Lines(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(page.size()) - 1);
    };
    EXPECT_EQ(beforeClose(report), beforeClose(page));
    EXPECT_NE(report[page.size() - 1], page.back()) << "the read-out goes on with the schedule";
}

// Months January to May 2013: the meter sends four, says more, and the continuation asks for May.
// Two days of slices long gone (no value) in two requests of 48; two event types, newest first.
TEST_F(TextReportTest, ArchivesAndEventLogsAsChosen) {
    sim::SimState s = KnownMeter();
    s.Months.clear();
    for (int month = 1; month <= 6; ++month) s.Months.push_back({13, month, {12345, 50, 0, 0, 0, 0, 0, 0}});
    const auto at = [](int day, int hour) { return ConvertDateTime(EncodeDateTime(2014, 3, day, hour, 0, 0)); };
    s.Events = {{10, at(1, 10), {0, 0, 0, 0}},
                {10, at(2, 11), {0x05, 0, 0, 0}},
                {14, at(3, 12), {0x08, 0, 0, 0}},
                {1, at(4, 13), {}},
                {10, at(5, 23), {0x08, 0, 0, 0}},  // on the end date: inside the period
                {10, at(6, 0), {}}};               // after the period
    Start(s);
    ReportOptions o;
    o.FirstMonth = 1, o.FirstYear = 13, o.LastMonth = 5, o.LastYear = 13;
    o.SliceFrom = EncodeDate(2013, 3, 5), o.SliceTo = EncodeDate(2013, 3, 6) + 0.7;
    o.EventChecked[9] = o.EventChecked[13] = true;
    o.EventFrom = EncodeDate(2014, 3, 1), o.EventTo = EncodeDate(2014, 3, 5);
    ASSERT_TRUE(SaveTextReport(*session, o, File()));

    Lines months = {"", "Показания счетчиков электроэнергии для пред. месяцев"};
    for (const char* name : {"Январь", "Февраль", "Март", "Апрель", "Май"})
        months.push_back(std::string(name) +
                         ", 2013\tT1: 123.45\tT2: 0.5\tT3: 0.0\tT4: 0.0\tT5: 0.0\tT6: 0.0\tT7: 0.0\tT8: 0.0\t Сумма: 123.95");
    Lines slices = {"", "30-мин. срезы электроэнергии для пред. 64 суток"};
    for (const char* day : {"05", "06"})
        for (int k = 0; k < 48; ++k)
            slices.push_back(std::string(day) + ".03.2013 " + (k < 20 ? "0" : "") + std::to_string(k / 2) +
                             (k % 2 ? ":30:00" : ":00:00") + "\t Сумма: --");
    const Lines events = {
        "",
        "Журнал работы",
        "10. Отключение нагрузки",
        "05.03.2014 23:00:00\tПричина отключения:  команда через последовательный интерфейс\t( 08 00 00 00)",
        "02.03.2014 11:00:00\tПричина отключения:  превышен лимит мощ. нагрузки, высокое сетевое напряжение\t( 05 00 00 00)",
        "01.03.2014 10:00:00\tПричина отключения: \t( 00 00 00 00)",
        "14. Ошибка",
        "03.03.2014 12:00:00\tКод ошибки: разряд резервной батарейки\t( 08 00 00 00)"};
    ExpectReport(ReadFile(File()), Join({ExpectedStart("258"), GroupAddressLines, ExpectedSchedule(), ClockLines,
                                         ReadingAndStateLines, months, slices, events}));

    std::lock_guard<std::mutex> guard(simulator->MeterLock());
    const auto monthAsks = simulator->Meter().Requests(Cmd::ReadCounterReadingsPrevMonths);
    ASSERT_EQ(monthAsks.size(), 2u);
    EXPECT_EQ(std::vector<int>(monthAsks[1].begin() + 2, monthAsks[1].end()), (std::vector<int>{5, 13, 5, 13}));
    const auto sliceAsks = simulator->Meter().Requests(Cmd::ReadCounterReadingsPrev30Mins);
    ASSERT_EQ(sliceAsks.size(), 2u);
    for (const auto& ask : sliceAsks) EXPECT_EQ(ask[5], 48) << "one day per request, as the archive page asks";
}

// A path the report cannot be written to is found out before the read-out, not after it.
TEST_F(TextReportTest, AnUnwritablePathIsRefusedBeforeAnythingIsSent) {
    Start();
    WriteFile(dir.File("earlier.txt"), "earlier report");
    std::filesystem::create_directory(dir.File("folder.txt"));
    const struct {
        std::string Path;
        const char* Reason;
    } cases[] = {
        {dir.File("no such folder/report.txt"), "папка не существует"},
        {dir.File("earlier.txt/report.txt"), "в пути есть файл вместо папки"},
        {dir.File("folder.txt"), "это папка, а не файл"},
    };
    for (const auto& c : cases) {
        ui.Events.clear();
        EXPECT_EQ(SaveTextReport(*session, NoArchives(), c.Path).End, OperationEnd::Refused);
        EXPECT_EQ(ui.Boxes(), Lines{"error: Не удалось записать файл отчета \"" + c.Path + "\": " + c.Reason + "."});
    }
    EXPECT_EQ(Requests(Cmd::CheckCounter), 0);
    EXPECT_EQ(ReadFile(dir.File("earlier.txt")), "earlier report");
}

// The window's date field gives 0 when emptied; refused before the port is opened, as every
// option the meter cannot take (the cases are in the options' own test).
TEST_F(TextReportTest, EmptiedSliceDateIsRefusedBeforeAnythingIsSent) {
    Start();
    ReportOptions o;
    o.SliceFrom = 0, o.SliceTo = EncodeDate(2014, 3, 9);
    EXPECT_EQ(SaveTextReport(*session, o, File()).End, OperationEnd::Refused);
    EXPECT_EQ(ui.Boxes(), Lines{std::string("error: ") + SliceDateOutOfRangeMessage});
    EXPECT_EQ(Requests(Cmd::CheckCounter), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

}  // namespace
}  // namespace lumenor::test
