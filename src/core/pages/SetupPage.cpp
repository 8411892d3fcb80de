#include "pages/SetupPage.h"

#include "link/LineSettings.h"
#include "meter/Encodings.h"

namespace lumenor {
namespace {

constexpr char SetupVarsStep[] = "Записать переменные для настройки режимов работы счетчика...";

// An operation with one step of the page, closing and the redraw.
OperationResult OneStep(Session& s, std::string_view text, const std::function<ExchangeResult(const MeterTarget&)>& command, const Refresh& refresh) {
    return s.RunOperation(
        [&](OperationContext& c) {
            return c.Step(text, [&] { return command(c.Target); }) ? StepsEnd::Close : StepsEnd::Failed;
        },
        refresh);
}

OperationResult SetupVars(Session& s, Byte status, Byte tariffs, Byte relay, Byte speed, const Refresh& refresh) {
    return OneStep(s, SetupVarsStep, [&](const MeterTarget& a) { return s.Commands.WriteCounterSetupVars(a, status, tariffs, relay, speed); },
                   refresh);
}

}  // namespace

bool ConfirmedPassword(UserInterface& ui, EditField& password, EditField& check, Password8& bytes) {
    const std::string text = password.Text();
    // An empty password is refused with the same message as a mismatch, so two empty fields do not
    // count as a match.
    if (text.empty() || text != check.Text()) {
        password.SetFocus();
        ui.ShowError(PasswordInputError);
        return false;
    }
    // The conversion comes after the comparison, so the charset message appears only for a text
    // that was typed the same way twice.
    if (!PasswordFromText(text, bytes)) {
        password.SetFocus();
        ui.ShowError(PasswordCharsetMessage);
        return false;
    }
    return true;
}

OperationResult WriteSystemNumber(Session& s, EditField& systemNumber, const Refresh& refresh) {
    TSetupData& d = s.Records->SetupData;
    d.Valid1 = false;
    Cardinal value = 0;
    if (!GetEditValueDWORD(s.Ui, systemNumber, "Системный номер счетчика", false, 0, 0, value))
        return OperationResult::RefusedField("Системный номер счетчика");
    d.SystemNumber = value;
    d.Valid1 = true;
    return s.RunOperation(
        [&](OperationContext& c) {
            if (!c.Step("Записать системный номер...",
                        [&] { return s.Commands.WriteCounterSetupSysNumber(c.Target, d.SystemNumber); }))
                return StepsEnd::Failed;
            c.SystemNumberChanged(d.SystemNumber);
            return StepsEnd::Close;
        },
        refresh);
}

OperationResult WritePersonalPassword(Session& s, int level, EditField& password, EditField& check, const Refresh& refresh) {
    Password8 bytes{};
    if (!ConfirmedPassword(s.Ui, password, check, bytes)) return OperationResult::RefusedField(NewPasswordCaption);
    const std::string text = "Записать индивидуальный пароль, уровень " + std::to_string(s.AccessLevel) + "...";
    return OneStep(s, text,
                   [&](const MeterTarget& a) {
                       return level == 2 ? s.Commands.WriteCounterSetupPersonalPassword2(a, bytes)
                                         : s.Commands.WriteCounterSetupPersonalPassword1(a, bytes);
                   },
                   refresh);
}

OperationResult WriteLimits(Session& s, EditField& power, EditField& energy, EditField& tariff, EditField& duration,
                            const Refresh& refresh) {
    TSetupData& d = s.Records->SetupData;
    d.Valid2 = false;
    std::int32_t p = 0, e = 0, t = 0, o = 0;
    const struct {
        EditField& Field;
        const char* Caption;
        std::int32_t Low, High;
        std::int32_t& Value;
    } fields[] = {{power, "Лимит мощности", 0, 65535, p},
                  {energy, "Лимит энергии", 0, 65535, e},
                  {tariff, "Штрафной тариф", 1, 8, t},
                  {duration, "Длительность отключения", 0, 255, o}};
    for (const auto& f : fields)
        if (!GetEditValueInteger(s.Ui, f.Field, f.Caption, true, f.Low, f.High, f.Value))
            return OperationResult::RefusedField(f.Caption);
    d.LimPwr = p, d.LimEng = e, d.FineTarif = t, d.TimeOff = o;
    d.Valid2 = true;
    return OneStep(s, "Задать режим ограничения потребителя...",
                   [&](const MeterTarget& a) {
                       return s.Commands.WriteCounterVars(a, static_cast<Word>(p), static_cast<Word>(e),
                                                          static_cast<Word>(o), static_cast<Byte>(t));
                   },
                   refresh);
}

OperationResult WriteMeterSpeed(Session& s, int speedIndex, const Refresh& refresh) {
    if (speedIndex < 0 || speedIndex > 2) return OperationResult::RefusedField(SpeedCaption);
    TSetupData& d = s.Records->SetupData;
    d.ComSpeed = LineSpeeds[speedIndex];
    d.Valid3 = true;
    if (refresh) refresh();
    return SetupVars(s, 4, 0, 0, *CodeFromSpeed(d.ComSpeed), refresh);
}

OperationResult SwitchLoad(Session& s, bool on, const Refresh& refresh) {
    return OneStep(s, "Прямое управление реле нагрузки...",
                   [&](const MeterTarget& a) { return s.Commands.WriteCounterRelayHandle(a, on ? 5 : 0); }, refresh);
}

OperationResult WriteTariffMode(Session& s, int tariffs, const Refresh& refresh) {
    if (tariffs != 1 && tariffs != 4 && tariffs != 8) return OperationResult::RefusedField("Тарифы");
    if (tariffs == 4 && !s.Ui.AskYesNo("Если в тарифном расписании используются тарифы 5...8,\r\n"
                                       "то все они будут учитываться по тарифу 4. Продолжить?"))
        return OperationResult::Declined();
    return SetupVars(s, 1, static_cast<Byte>(tariffs), 0, 0, refresh);
}

// A box number outside 0..5 throws from at() before anything changes. Set does not apply the
// exclusions; only a click does.
void RelayModeBoxes::Click(int box) {
    auto& c = checked_.at(static_cast<std::size_t>(box));
    c = !c;
    // Unchecking needs no further work, so a group may end up with no box checked.
    if (!c) return;
    // Finds the range of the box's group: box 1 gives 0..2, box 4 gives 3..4. Box 5 gives 5..5, a
    // group of its own, so checking it clears nothing.
    const int first = box < 3 ? 0 : box < 5 ? 3 : box;
    const int last = box < 3 ? 2 : box < 5 ? 4 : box;
    for (int other = first; other <= last; ++other)
        if (other != box) checked_[static_cast<std::size_t>(other)] = false;
}

// Box 0 is the highest of six bits and box 5 the lowest. With boxes 0 and 3 checked the result is
// 0x20 | 0x04 = 0x24; with none it is 0.
Byte RelayModeBoxes::ModeByte() const {
    Byte mode = 0;
    for (int i = 0; i < Count; ++i)
        if (checked_[static_cast<std::size_t>(i)]) mode |= static_cast<Byte>(0x20 >> i);
    return mode;
}

OperationResult WriteRelayMode(Session& s, const RelayModeBoxes& boxes, const Refresh& refresh) {
    return SetupVars(s, 2, 0, boxes.ModeByte(), 0, refresh);
}

TCounterSummerWinterDates SummerWinterTable(const std::vector<SummerWinterRow>& rows) {
    TCounterSummerWinterDates table;
    for (const SummerWinterRow& row : rows) {
        // Rows beyond the capacity are dropped without a message, which keeps the write below
        // inside Items.
        if (table.Count == TCounterSummerWinterDates::Capacity) break;
        // The meter's table holds short years: 2012 is stored as 12, while a year already given as
        // 12 stays 12.
        table.Items[table.Count++] = {row.Year > 2000 ? row.Year - 2000 : row.Year, row.Summer, row.Winter};
    }
    return table;
}

// The reverse of SummerWinterTable: 12 becomes 2012 again. The count is capped so that a larger
// one cannot read past Items.
std::vector<SummerWinterRow> SummerWinterListRows(const TCounterSummerWinterDates& table) {
    std::vector<SummerWinterRow> rows;
    for (int i = 0; i < std::min(table.Count, TCounterSummerWinterDates::Capacity); ++i) {
        const TSummerWinterItem& item = table.Items[i];
        rows.push_back({item.Year < 100 ? item.Year + 2000 : item.Year, item.Summer, item.Winter});
    }
    return rows;
}

// The table must hold at least one row, since the last row is taken at Count - 1.
// WriteSummerWinterDates returns before the call when the table is empty.
std::pair<Byte, Byte> SummerWinterYears(const TCounterSummerWinterDates& table) {
    const int year1 = table.Items[0].Year;
    int year2 = table.Items[table.Count - 1].Year;
    // Both ends count, so ten years means a difference of 9: years 12 and 30 give 19, which is
    // over 10, and the second year becomes 21.
    if (year2 - year1 + 1 > 10) year2 = year1 + 9;
    return {static_cast<Byte>(year1), static_cast<Byte>(year2)};
}

OperationResult WriteSummerWinterDates(Session& s, const std::vector<SummerWinterRow>& rows, const Refresh& refresh) {
    TSetupData& d = s.Records->SetupData;
    d.SWDates = SummerWinterTable(rows);
    d.Valid4 = true;
    return s.RunOperation(
        [&](OperationContext& c) {
            if (d.SWDates.Count == 0) return StepsEnd::Close;
            const std::pair<Byte, Byte> years = SummerWinterYears(d.SWDates);
            const Byte year1 = years.first, year2 = years.second;
            return c.Step("Записать даты перехода на летнее/зимнее время...",
                          [&] { return s.Commands.WriteCounterSummerWinterDates(c.Target, year1, year2, d.SWDates); })
                       ? StepsEnd::Close
                       : StepsEnd::Failed;
        },
        refresh);
}

// Splits the date-time into the byte fields of the clock record. The weekday is not among the
// decoded parts; it is computed from the value itself, with Monday as 0.
std::optional<TCounterDateTime> MeterClock(TDateTime value) {
    DateTimeParts p;
    if (!DecodeDateTime(value, p)) return std::nullopt;
    // 2013 becomes 13. The range test must follow this reduction, as the full year would not fit
    // in a byte.
    const int year = p.year > 2000 ? p.year - 2000 : p.year;
    if (year > 255) return std::nullopt;
    TCounterDateTime t;
    t.Sec = static_cast<Byte>(p.second), t.Min = static_cast<Byte>(p.minute), t.Hour = static_cast<Byte>(p.hour);
    t.Year = static_cast<Byte>(year), t.Month = static_cast<Byte>(p.month), t.Day = static_cast<Byte>(p.day);
    t.DOW = static_cast<Byte>(DayOfWeekMonday0(value));
    return t;
}

namespace {

OperationResult WriteClockAt(Session& s, const std::function<TDateTime()>& when, const Refresh& refresh) {
    return s.RunOperation(
        [&](OperationContext& c) {
            const auto clock = MeterClock(when());
            if (!clock) {
                s.Ui.ShowError("Ошибка установки даты");
                return StepsEnd::Failed;
            }
            return c.Step("Установка часов/календаря...",
                          [&] { return s.Commands.WriteCounterSetupDateTime(c.Target, *clock); })
                       ? StepsEnd::Close
                       : StepsEnd::Failed;
        },
        refresh);
}

}  // namespace

OperationResult WriteClock(Session& s, TDateTime date, TDateTime time, const Refresh& refresh) {
    const TDateTime value = DateOf(date) + TimeOf(time);
    if (value == 0) {
        s.Ui.ShowError("Введите дату и время");
        return OperationResult::RefusedField("Дата и время");
    }
    return WriteClockAt(s, [value] { return value; }, refresh);
}

OperationResult WriteCurrentClock(Session& s, const Refresh& refresh) {
    return WriteClockAt(s, [&s] { return s.Ui.CurrentTime(); }, refresh);
}

Page2View UpdatePage2View(const TSetupData& d) {
    Page2View v;
    if (d.Valid1) v.SystemNumber = std::to_string(d.SystemNumber);
    if (d.Valid2) {
        const int values[4] = {d.LimPwr, d.LimEng, d.FineTarif, d.TimeOff};
        for (int i = 0; i < 4; ++i) v.Limits[i] = values[i] < 0 ? "" : std::to_string(values[i]);
    }
    v.SpeedIndex = 0;
    if (d.Valid3) {
        v.SpeedIndex = -1;
        for (int i = 0; i < 3; ++i)
            if (LineSpeeds[i] == d.ComSpeed) v.SpeedIndex = i;
    }
    v.Dates = SummerWinterListRows(d.SWDates);
    return v;
}

}  // namespace lumenor
