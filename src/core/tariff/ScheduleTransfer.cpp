/*
 * Moves the tariff schedule between the program's record and the meter, one command per table.
 * Reading fills the raw meter tables first and rebuilds the editable lists from them once every
 * table has arrived. Writing turns each list entry into its table just before sending it, after
 * the holiday count has been checked and the user has agreed to the meter's tariff count. In both
 * directions the first step that fails ends the sequence.
 */
#include "tariff/ScheduleTransfer.h"

#include <algorithm>
#include <string>

#include "meter/Encodings.h"
#include "tariff/Schedule.h"

namespace lumenor {
namespace {

constexpr int HolidaySlots = TTariffList::MeterCelebSlots;
constexpr int Months = 12;

// Closes the bracket that the step's text leaves open: "(" with 3 ends as "(3)...".
std::string Numbered(const char* text, int n) { return text + std::to_string(n) + ")..."; }

}  // namespace

// Only raises the Valid flags, so the caller lowers them first. Valid2 and Valid3 turn true with
// the first table of their group; only a true return means that all tables arrived.
bool ReadScheduleTables(OperationContext& c, TTariffList& t) {
    Meter& m = c.S.Commands;
    if (!c.Step("Считать тарифное расписание, даты праздничных дней...",
                [&] { return m.ReadCounterCelebDates(c.Target, t.CDates); }))
        return false;
    t.Valid1 = true;
    // The command counts slots from 1 and the array from 0: slot 3 lands in CTarifs[2]. The months
    // below follow the same rule.
    for (int k = 1; k <= HolidaySlots; ++k) {
        TCounterCelebTarif& table = t.CTarifs[static_cast<std::size_t>(k - 1)];
        if (!c.Step(Numbered("Считать тариф. расписание, тарифы праздничных дней (", k),
                    [&] { return m.ReadCounterCelebTarif(c.Target, static_cast<Byte>(k), table); }))
            return false;
        t.Valid2 = true;
    }
    for (int month = 1; month <= Months; ++month) {
        TCounterWorkTarif& table = t.WTarifs[static_cast<std::size_t>(month - 1)];
        if (!c.Step(Numbered("Считать тариф. расписание, тарифы будних дней (", month),
                    [&] { return m.ReadCounterWorkTarif(c.Target, static_cast<Byte>(month), table); }))
            return false;
        t.Valid3 = true;
    }
    return true;
}

namespace {

// The state word decides whether the user must agree first; the wait dialog stays hidden while asking.
bool TariffCountAgreed(OperationContext& c) {
    // Only bits is used afterwards; the other variables are there because the command returns the
    // whole state.
    Cardinal bits = 0;
    Word load = 0, voltage = 0, remPwr = 0, remRelay = 0, remOff = 0;
    if (!c.Step("Считать состояние счетчика...", [&] {
            return c.S.Commands.ReadCounterState(c.Target, bits, load, voltage, remPwr, remRelay, remOff);
        }))
        return false;
    c.S.Ui.StopWaitDialog();
    const char* question = TariffCountQuestion(TariffCount(bits));
    // A count without a question passes at once. A "no" gives false just like a failed read, and
    // the caller then stops before anything is written.
    return *question == '\0' || c.S.Ui.AskYesNo(question);
}

bool WriteTables(OperationContext& c, const TTariffList& t) {
    Meter& m = c.S.Commands;
    // Comes first so that holidays dropped from the list do not stay in the meter. A failure after
    // this command leaves the schedule only partly written.
    if (!c.Step("Удалить все праздничные дни...", [&] { return m.WriteCounterClearAllCelebs(c.Target); }))
        return false;
    // ScheduleFitsMeter has already limited CelebCount to the meter's slots. The date travels
    // beside the table as its own word: 7 January is 1 * 32 + 7 = 39.
    for (int i = 0; i < t.CelebCount; ++i) {
        const TCounterCelebTarif table = CelebTableForWriting(t, i);
        const Word date = CelebDateWord(t.Celeb[static_cast<std::size_t>(i)]);
        if (!c.Step("Записать тариф. расписание, праздничный день...",
                    [&] { return m.WriteCounterCelebTarif(c.Target, date, table); }))
            return false;
    }
    // Entry i is written as month i + 1, so the limit keeps the month number within 12; with fewer
    // entries the later months are not sent.
    for (int i = 0; i < std::min(t.SeasonCount, Months); ++i) {
        const TCounterWorkTarif table = MonthTableForWriting(t, i);
        if (!c.Step("Записать тариф. расписание, месячные тарифы...",
                    [&] { return m.WriteCounterWorkTarif(c.Target, table); }))
            return false;
    }
    // Every byte 0xFF, the month included: the meter keeps no reserve month schedule.
    TCounterWorkTarif reserve;
    reserve.Month = 0xFF;
    reserve.Work.fill(0xFF), reserve.Sat.fill(0xFF), reserve.Sun.fill(0xFF);
    return c.Step("Записать резерв. тариф. расписание, месячные тарифы...",
                  [&] { return m.WriteCounterReserveWorkTarif(c.Target, reserve); });
}

}  // namespace

// A count equal to HolidaySlots still fits; one more is refused with a box.
bool ScheduleFitsMeter(const TTariffList& t, UserInterface& ui) {
    if (t.CelebCount <= HolidaySlots) return true;
    ui.ShowError(TooManyCelebsMessage);
    return false;
}

// Never null: a count that needs no consent, such as 8, gives an empty string, which
// TariffCountAgreed recognises by its first character.
const char* TariffCountQuestion(int tariffCount) {
    switch (tariffCount) {
        case 1:
            return "Счетчик работает в однотарифном режиме,\r\n"
                   "тарифное расписание не будет действовать. Продолжить?";
        case 4:
            return "Счетчик учитывает 4 тарифа, тарифы 5...8\r\n"
                   "будут учитываться по тарифу 4. Продолжить?";
        default:
            return "";
    }
}

OperationResult ReadBtn5Click(Session& s, const std::function<void()>& refresh) {
    TTariffList& t = s.Records->TariffList;
    return s.RunOperation(
        [&](OperationContext& c) {
            // The old flags must not vouch for tables this read is about to overwrite. The holiday
            // and zone lists keep their former content until the rebuild, so a read that breaks
            // off does not change them.
            t.Valid1 = t.Valid2 = t.Valid3 = false;
            if (!ReadScheduleTables(c, t)) return StepsEnd::Failed;
            RebuildFromMeterTables(t);
            return StepsEnd::Close;
        },
        refresh);
}

OperationResult WriteBtn5Click(Session& s, const std::function<void()>& refresh) {
    const TTariffList& t = s.Records->TariffList;
    // Checked before the operation starts, so a schedule with too many holidays costs no exchange
    // with the meter.
    if (!ScheduleFitsMeter(t, s.Ui)) return OperationResult::RefusedField("Тарифное расписание");
    return s.RunOperation(
        [&](OperationContext& c) {
            // Asked inside the operation because the question depends on the state word, and
            // before WriteTables because that begins by deleting.
            if (!TariffCountAgreed(c)) return StepsEnd::Failed;
            return WriteTables(c, t) ? StepsEnd::Close : StepsEnd::Failed;
        },
        refresh);
}

}  // namespace lumenor
