#include "pages/GroupPage.h"

#include "link/LineSettings.h"
#include "meter/Encodings.h"
#include "pages/SetupPage.h"

namespace lumenor {
namespace {

constexpr std::uint32_t GroupPause = 100;

struct Shared {
    Word Address = 0;
    Password8 Password{};
};

// The group address field and the level-1 password every command of the page carries.
bool ReadShared(GroupFields f, Session& s, Shared& out) {
    Cardinal address = 0;
    if (!GetEditValueDWORD(s.Ui, f.Address, "Групповой адрес счетчика", true, 0, 65535, address)) return false;
    const std::string text = f.Password1.Text();
    if (text.empty()) {
        f.Password1.SetFocus();
        s.Ui.ShowError("Введите групповой пароль счетчика (уровень 1)");
        return false;
    }
    if (!PasswordFromText(text, out.Password)) {
        f.Password1.SetFocus();
        s.Ui.ShowError(PasswordCharsetMessage);
        return false;
    }
    out.Address = static_cast<Word>(address);
    return true;
}

bool NewGroupAddress(Session& s, EditField& field, Word& address) {
    Cardinal value = 0;
    if (!GetEditValueDWORD(s.Ui, field, "Групповой адрес", true, 0, 65535, value)) return false;
    address = static_cast<Word>(value);
    return true;
}

}  // namespace

std::optional<Word> ChangeWord(const ChangeChoice& c, bool winter) {
    if (c.Enabled && (c.DayIndex < 0 || c.MonthIndex < 0 || c.HourIndex < 0 || (winter && c.HourIndex < 1)))
        return std::nullopt;
    const int hour = c.HourIndex < 0 ? 0 : c.HourIndex;
    return static_cast<Word>((c.MonthIndex + 1) * 1024 + (c.DayIndex + 1) * 32 + hour + (c.Enabled ? 0 : 0x8000));
}

bool WriteGroupPassword(GroupFields f, Session& s, int level, EditField& password, EditField& check) {
    Shared g;
    Password8 fresh{};
    if (!ReadShared(f, s, g) || !ConfirmedPassword(s.Ui, password, check, fresh)) return false;
    const std::string text = "Записать групповой пароль, уровень " + std::to_string(level) + "...";
    return s.RunGroupOperation(text, [&] {
        return level == 2 ? s.Commands.WriteGroupPassword2(g.Address, g.Password, fresh)
                          : s.Commands.WriteGroupPassword1(g.Address, g.Password, fresh);
    });
}

bool WriteGroupAddressOp(GroupFields f, Session& s, EditField& newAddress) {
    Shared g;
    Word address = 0;
    if (!ReadShared(f, s, g) || !NewGroupAddress(s, newAddress, address)) return false;
    return s.RunGroupOperation("Записать групповой адрес...",
                               [&] { return s.Commands.WriteGroupAddress(g.Address, g.Password, address); });
}

bool CorrectGroupClock(GroupFields f, Session& s) {
    Shared g;
    if (!ReadShared(f, s, g)) return false;
    return s.RunGroupOperation("Корректировка часов...", [&] {
        DateTimeParts now;
        DecodeDateTime(s.Ui.CurrentTime(), now);
        return s.Commands.WriteGroupCorrectClock(g.Address, g.Password, static_cast<Byte>(now.hour),
                                          static_cast<Byte>(now.minute), static_cast<Byte>(now.second));
    });
}

bool WriteGroupSpeed(GroupFields f, Session& s, int speedIndex) {
    Shared g;
    if (speedIndex < 0 || speedIndex > 2 || !ReadShared(f, s, g)) return false;
    const int baud = LineSpeeds[speedIndex];
    return s.RunGroupOperation("Установка скорости обмена...", [&] {
        const ExchangeResult sent = s.Commands.WriteGroupUartSpeed(g.Address, g.Password, *CodeFromSpeed(baud));
        // The meters talk at the new speed from now on; changed before the window is enabled
        // again, so that the window shows it as the operation ends.
        s.Settings.ComSpeed = baud;
        return sent;
    });
}

bool WriteGroupDates(GroupFields f, Session& s, const ChangeChoice& summer, const ChangeChoice& winter) {
    Shared g;
    if (!ReadShared(f, s, g)) return false;
    const auto summerWord = ChangeWord(summer, false);
    if (!summerWord) {
        s.Ui.ShowError("Введите дату перехода на летнее время.");
        return false;
    }
    const auto winterWord = ChangeWord(winter, true);
    if (!winterWord) {
        s.Ui.ShowError("Введите дату перехода на зимнее время.");
        return false;
    }
    return s.RunGroupOperation("Записать даты перехода на зимнее/летнее время...", [&] {
        return s.Commands.WriteGroupSumWinTime(g.Address, g.Password, *summerWord, *winterWord);
    });
}

bool WriteGroupAll(GroupFields f, Session& s, EditField& password1, EditField& check1, EditField& password2,
                   EditField& check2, EditField& newAddress) {
    Shared g;
    Password8 fresh1{}, fresh2{};
    Word address = 0;
    if (!ReadShared(f, s, g) || !ConfirmedPassword(s.Ui, password1, check1, fresh1) ||
        !ConfirmedPassword(s.Ui, password2, check2, fresh2) || !NewGroupAddress(s, newAddress, address))
        return false;

    bool confirmed = false;
    // However the broadcasts or the check end, a throw included: the wait dialog closes first,
    // then the port, and the window takes input again.
    struct Closer {
        Session& S;
        ~Closer() { S.CloseAfterOperation(); }
    } closer{s};
    if (!s.OpenForOperation()) return false;
    struct WaitCloser {
        UserInterface& Ui;
        ~WaitCloser() { Ui.StopWaitDialog(); }
    } waitCloser{s.Ui};
    auto broadcast = [&](std::string_view text, const std::function<ExchangeResult()>& command) {
        s.Ui.StartWaitDialog(text);
        s.NoteLostPort(command());
        Delay(s.Ui, GroupPause);
    };
    broadcast("Записать групповой пароль, уровень 1...", [&] { return s.Commands.WriteGroupPassword1(g.Address, g.Password, fresh1); });
    broadcast("Записать групповой пароль, уровень 2...", [&] { return s.Commands.WriteGroupPassword2(g.Address, g.Password, fresh2); });
    broadcast("Записать групповой адрес...", [&] { return s.Commands.WriteGroupAddress(g.Address, g.Password, address); });
    Byte verdict = 0;
    const bool checked = s.RunOnMeter(
        [&](OperationContext& c) {
            return c.Step("Проверка группового адреса и паролей...",
                          [&] { return s.Commands.CheckGroupAddressPassword(c.Target, 0, fresh1, fresh2, verdict); })
                       ? StepsEnd::Close
                       : StepsEnd::Failed;
        },
        [&] {
            confirmed = (verdict & 0x02) != 0;
            if (!confirmed) s.Ui.ShowError("Ошибка команды \"Записать групповой пароль, уровень 1\"");
        });
    return checked && confirmed;
}

}  // namespace lumenor
