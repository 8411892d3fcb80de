#pragma once
// "Настройка": each group's write operation, the relay-mode boxes, the summer/winter date list
// and what the page shows from SetupData.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Session.h"
#include "base/FieldValidation.h"
#include "pages/ParametersPage.h"

namespace lumenor {

using Refresh = std::function<void()>;

// " Идентификационные данные" "Записать".
OperationResult WriteSystemNumber(Session& s, EditField& systemNumber, const Refresh& refresh = {});
// The personal password boxes of level 1 or 2: both fields must hold the same text.
OperationResult WritePersonalPassword(Session& s, int level, EditField& password, EditField& check, const Refresh& refresh = {});
// " Параметры счетчика": power limit, energy limit, penalty tariff, limitation time.
OperationResult WriteLimits(Session& s, EditField& power, EditField& energy, EditField& tariff, EditField& duration,
                            const Refresh& refresh = {});
// " Скорость RS-485": index 0, 1, 2 of "2400 бод", "4800 бод", "9600 бод".
OperationResult WriteMeterSpeed(Session& s, int speedIndex, const Refresh& refresh = {});
// " Нагрузка" "Включить" / "Выключить".
OperationResult SwitchLoad(Session& s, bool on, const Refresh& refresh = {});
// "Однотарифный режим", "4 тарифа", "8 тарифов" (1, 4 or 8).
OperationResult WriteTariffMode(Session& s, int tariffs, const Refresh& refresh = {});

// The six boxes of " Режим работы реле" with their exclusions.
class RelayModeBoxes {
public:
    static constexpr int Count = 6;
    // A click toggles the box; checking one of the power boxes (0..2) unchecks the other two,
    // checking one of the energy boxes (3, 4) unchecks the other.
    void Click(int box);
    void Set(int box, bool checked) { checked_.at(static_cast<std::size_t>(box)) = checked; }
    bool Checked(int box) const { return checked_.at(static_cast<std::size_t>(box)); }
    Byte ModeByte() const;  // CB2_1 = 0x20 ... CB2_6 = 0x01

private:
    std::array<bool, Count> checked_{};
};
OperationResult WriteRelayMode(Session& s, const RelayModeBoxes& boxes, const Refresh& refresh = {});

// A row of the date list: the year in full (2012 ...) and the two summer/winter words.
struct SummerWinterRow {
    int Year = 0;
    Word Summer = 0, Winter = 0;
};
// The table the list stands for: its first 50 rows, years above 2000 reduced by 2000.
TCounterSummerWinterDates SummerWinterTable(const std::vector<SummerWinterRow>& rows);
std::vector<SummerWinterRow> SummerWinterListRows(const TCounterSummerWinterDates& table);
// The years to write: the first and last rows, at most ten years apart.
std::pair<Byte, Byte> SummerWinterYears(const TCounterSummerWinterDates& table);
// " Даты перехода на летнее и зимнее время" "Записать".
OperationResult WriteSummerWinterDates(Session& s, const std::vector<SummerWinterRow>& rows, const Refresh& refresh = {});

// " Дата и время" "Записать": the day of date plus the time of day of time.
OperationResult WriteClock(Session& s, TDateTime date, TDateTime time, const Refresh& refresh = {});
// "Записать текущее время": the computer's clock at the moment the meter is open.
OperationResult WriteCurrentClock(Session& s, const Refresh& refresh = {});
// The clock record for a date-time; nothing when a part does not fit in a byte.
std::optional<TCounterDateTime> MeterClock(TDateTime value);

// What the page shows from SetupData.
struct Page2View {
    std::string SystemNumber;                   // Edit2_2
    std::array<std::string, 4> Limits;          // Edit2_8 ... Edit2_11
    int SpeedIndex = -1;                        // Combo2_1; -1 leaves the choice as it is
    std::vector<SummerWinterRow> Dates;         // ListView2
};
Page2View UpdatePage2View(const TSetupData& setup);

inline constexpr char PasswordInputError[] = "Ошибка ввода пароля";
// The captions an operation refused before sending names: a new password's pair of fields, a
// speed outside the list.
inline constexpr char NewPasswordCaption[] = "Пароль";
inline constexpr char SpeedCaption[] = "Скорость";
// Both fields hold the same non-empty text that fits in password bytes; otherwise the first
// field gets the focus and the box says why.
bool ConfirmedPassword(UserInterface& ui, EditField& password, EditField& check, Password8& bytes);

}  // namespace lumenor
