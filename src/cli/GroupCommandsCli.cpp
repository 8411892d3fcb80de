// group: the group requests page. --group and --group-password fill its two shared fields.
#include "Arguments.h"
#include "CliCommands.h"
#include "pages/GroupPage.h"

namespace lumenor::cli {
namespace {

// The page's shared fields as the options fill them (a missing option is an empty field).
struct Fields {
    // value_or makes a missing option and an empty one look the same to the operations.
    explicit Fields(const GlobalOptions& o) : address(o.Group.value_or("")), password(o.GroupPassword.value_or("")) {}
    GroupFields Get() { return {address, password}; }
    TextField address, password;
};

// The command line gives the new password once, so the same text fills both the password field and
// its repeat. By the time this runs, a "-" has been replaced by RunSubcommand.
int Password(CommandContext& c, int level) {
    Fields f(c.options);
    TextField password(c.args[0]), check(c.args[0]);
    return Outcome(c, WriteGroupPassword(f.Get(), c.session, level, password, check));
}
// Run is a plain function pointer that takes only the context, so each level needs a function of
// its own.
int Password1(CommandContext& c) { return Password(c, 1); }
int Password2(CommandContext& c) { return Password(c, 2); }

int Address(CommandContext& c) {
    // The option fields are held in a named local, so they exist until the operation returns.
    Fields f(c.options);
    TextField address(c.args[0]);
    return Outcome(c, WriteGroupAddressOp(f.Get(), c.session, address));
}

int Clock(CommandContext& c) {
    Fields f(c.options);
    return Outcome(c, CorrectGroupClock(f.Get(), c.session));
}

int Speed(CommandContext& c) {
    const int index = SpeedIndex(c.args[0]);
    // A negative index means that the text is none of the listed speeds; it must not reach
    // WriteGroupSpeed.
    if (index < 0) return RefuseArgument(c, "group speed takes 2400, 4800 or 9600");
    Fields f(c.options);
    return Outcome(c, WriteGroupSpeed(f.Get(), c.session, index));
}

int Dst(CommandContext& c) {
    // An empty result means the text could not be read as a change at all. A "-" is a valid
    // answer, meaning nothing chosen, and passes the check below.
    const auto summer = ParseChange(c.args[0]);
    const auto winter = ParseChange(c.args[1]);
    // Both dates are checked before the operation starts, so one bad date keeps the other from
    // being written.
    if (!summer || !winter) return RefuseArgument(c, "group dst takes SUMMER WINTER, each DD.MM.HH or -");
    Fields f(c.options);
    return Outcome(c, WriteGroupDates(f.Get(), c.session, ChoiceOf(*summer), ChoiceOf(*winter)));
}

int All(CommandContext& c) {
    Fields f(c.options);
    // Each password again fills its field and the repeat: the first argument goes to p1 and k1,
    // the second to p2 and k2.
    TextField p1(c.args[0]), k1(c.args[0]), p2(c.args[1]), k2(c.args[1]), address(c.args[2]);
    return Outcome(c, WriteGroupAll(f.Get(), c.session, p1, k1, p2, k2, address));
}

// The last value in a row marks the new passwords by position, counted after the subcommand's
// name: 0b11 on "all" covers arguments 0 and 1 but not the address. The "-" of dst has no such bit
// and so reaches ParseChange unchanged.
constexpr CliCommand Table[] = {
    {"password1", "password1 NEW",
     "\" Групповой пароль, уровень 1\" \"Записать\" (both fields hold NEW; - reads NEW from standard input).", 1, 1,
     Password1, 0b1},
    {"password2", "password2 NEW",
     "\" Групповой пароль, уровень 2\" \"Записать\" (both fields hold NEW; - reads NEW from standard input).", 1, 1,
     Password2, 0b1},
    {"address", "address NEW", "\" Групповой адрес\" \"Записать\".", 1, 1, Address},
    {"clock", "clock", "\" Корректировка часов\" \"Выполнить\": the computer's time of day.", 0, 0, Clock},
    {"speed", "speed 2400|4800|9600", "\" Скорость RS-485\" \"Записать\".", 1, 1, Speed},
    {"dst", "dst SUMMER WINTER", "Dates \"Записать\"; each DD.MM.HH (box checked) or - (unchecked, nothing chosen).", 2,
     2, Dst},
    {"all", "all NEW1 NEW2 NEWADDR",
     "\"Записать все\", then the check of the new level-1 password on one meter (- reads NEW1, NEW2 from "
     "standard input).",
     3, 3, All, 0b11},
};

}  // namespace

std::span<const CliCommand> GroupCommands() { return Table; }

}  // namespace lumenor::cli
