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
constexpr char GroupPasswordCaption[] = "Уровень 1";

OperationResult ReadShared(GroupFields f, Session& s, Shared& out) {
    Cardinal address = 0;
    if (!GetEditValueDWORD(s.Ui, f.Address, "Групповой адрес счетчика", true, 0, 65535, address))
        return OperationResult::RefusedField("Групповой адрес счетчика");
    const std::string text = f.Password1.Text();
    if (text.empty()) {
        f.Password1.SetFocus();
        s.Ui.ShowError("Введите групповой пароль счетчика (уровень 1)");
        return OperationResult::RefusedField(GroupPasswordCaption);
    }
    if (!PasswordFromText(text, out.Password)) {
        f.Password1.SetFocus();
        s.Ui.ShowError(PasswordCharsetMessage);
        return OperationResult::RefusedField(GroupPasswordCaption);
    }
    out.Address = static_cast<Word>(address);
    return {};
}

OperationResult NewGroupAddress(Session& s, EditField& field, Word& address) {
    Cardinal value = 0;
    if (!GetEditValueDWORD(s.Ui, field, "Групповой адрес", true, 0, 65535, value))
        return OperationResult::RefusedField("Групповой адрес");
    address = static_cast<Word>(value);
    return {};
}

OperationResult NewPassword(Session& s, EditField& password, EditField& check, Password8& bytes) {
    if (!ConfirmedPassword(s.Ui, password, check, bytes)) return OperationResult::RefusedField(NewPasswordCaption);
    return {};
}

}  // namespace

// Packs the change as month * 1024 + day * 32 + hour, with 0x8000 added when it is disabled. The
// list indexes count from 0, so month and day get 1 added while the hour is used as it is. For 25
// March, 2 o'clock, the indexes 24, 2 and 2 give 3072 + 800 + 2 = 3874.
std::optional<Word> ChangeWord(const ChangeChoice& c, bool winter) {
    if (c.Enabled && (c.DayIndex < 0 || c.MonthIndex < 0 || c.HourIndex < 0 || (winter && c.HourIndex < 1)))
        return std::nullopt;
    // A disabled change may have nothing chosen. Without this, hour -1 would turn 0x8000 into
    // 0x7FFF and lose the disabled flag; with it, three indexes of -1 give exactly 0x8000.
    const int hour = c.HourIndex < 0 ? 0 : c.HourIndex;
    return static_cast<Word>((c.MonthIndex + 1) * 1024 + (c.DayIndex + 1) * 32 + hour + (c.Enabled ? 0 : 0x8000));
}

OperationResult WriteGroupPassword(GroupFields f, Session& s, int level, EditField& password, EditField& check) {
    Shared g;
    Password8 fresh{};
    if (OperationResult r = ReadShared(f, s, g); !r) return r;
    if (OperationResult r = NewPassword(s, password, check, fresh); !r) return r;
    const std::string text = "Записать групповой пароль, уровень " + std::to_string(level) + "...";
    return s.RunGroupOperation(text, [&] {
        return level == 2 ? s.Commands.WriteGroupPassword2(g.Address, g.Password, fresh)
                          : s.Commands.WriteGroupPassword1(g.Address, g.Password, fresh);
    });
}

OperationResult WriteGroupAddressOp(GroupFields f, Session& s, EditField& newAddress) {
    Shared g;
    Word address = 0;
    if (OperationResult r = ReadShared(f, s, g); !r) return r;
    if (OperationResult r = NewGroupAddress(s, newAddress, address); !r) return r;
    return s.RunGroupOperation("Записать групповой адрес...",
                               [&] { return s.Commands.WriteGroupAddress(g.Address, g.Password, address); });
}

OperationResult CorrectGroupClock(GroupFields f, Session& s) {
    Shared g;
    if (OperationResult r = ReadShared(f, s, g); !r) return r;
    return s.RunGroupOperation("Корректировка часов...", [&] {
        DateTimeParts now;
        DecodeDateTime(s.Ui.CurrentTime(), now);
        return s.Commands.WriteGroupCorrectClock(g.Address, g.Password, static_cast<Byte>(now.hour),
                                          static_cast<Byte>(now.minute), static_cast<Byte>(now.second));
    });
}

OperationResult WriteGroupSpeed(GroupFields f, Session& s, int speedIndex) {
    Shared g;
    if (speedIndex < 0 || speedIndex > 2) return OperationResult::RefusedField(SpeedCaption);
    if (OperationResult r = ReadShared(f, s, g); !r) return r;
    const int baud = LineSpeeds[speedIndex];
    return s.RunGroupOperation("Установка скорости обмена...", [&] {
        const ExchangeResult sent = s.Commands.WriteGroupUartSpeed(g.Address, g.Password, *CodeFromSpeed(baud));
        // The meters talk at the new speed from now on; changed before the window is enabled
        // again, so that the window shows it as the operation ends.
        s.Settings.ComSpeed = baud;
        return sent;
    });
}

OperationResult WriteGroupDates(GroupFields f, Session& s, const ChangeChoice& summer, const ChangeChoice& winter) {
    Shared g;
    if (OperationResult r = ReadShared(f, s, g); !r) return r;
    const auto summerWord = ChangeWord(summer, false);
    if (!summerWord) {
        s.Ui.ShowError("Введите дату перехода на летнее время.");
        return OperationResult::RefusedField("Переход на летнее время");
    }
    const auto winterWord = ChangeWord(winter, true);
    if (!winterWord) {
        s.Ui.ShowError("Введите дату перехода на зимнее время.");
        return OperationResult::RefusedField("Переход на зимнее время");
    }
    return s.RunGroupOperation("Записать даты перехода на зимнее/летнее время...", [&] {
        return s.Commands.WriteGroupSumWinTime(g.Address, g.Password, *summerWord, *winterWord);
    });
}

OperationResult WriteGroupAll(GroupFields f, Session& s, EditField& password1, EditField& check1, EditField& password2,
                              EditField& check2, EditField& newAddress) {
    Shared g;
    Password8 fresh1{}, fresh2{};
    Word address = 0;
    if (OperationResult r = ReadShared(f, s, g); !r) return r;
    if (OperationResult r = NewPassword(s, password1, check1, fresh1); !r) return r;
    if (OperationResult r = NewPassword(s, password2, check2, fresh2); !r) return r;
    if (OperationResult r = NewGroupAddress(s, newAddress, address); !r) return r;

    bool confirmed = false;
    // However the broadcasts or the check end, a throw included: the wait dialog closes first,
    // then the port, and the window takes input again.
    struct Closer {
        Session& S;
        ~Closer() { S.CloseAfterOperation(); }
    } closer{s};
    if (OperationResult opened = s.OpenForOperation(); !opened) return opened;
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
    OperationResult checked = s.RunOnMeter(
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
    if (checked && !confirmed) checked.End = OperationEnd::Failed;
    return checked;
}

}  // namespace lumenor
