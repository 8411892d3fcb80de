#pragma once
// "Групповые запросы": broadcast commands to every meter of a group, and "Записать все" with its
// check on one meter.
#include <optional>

#include "app/Session.h"
#include "base/FieldValidation.h"

namespace lumenor {

// The page's shared fields: the group address the meters have now and its level-1 password.
struct GroupFields {
    EditField& Address;    // Edit9_6
    EditField& Password1;  // Edit9_7
};

// A summer/winter change as the page's drop-down lists hold it: indexes, -1 when nothing chosen.
struct ChangeChoice {
    int DayIndex = -1, MonthIndex = -1, HourIndex = -1;
    bool Enabled = false;
};
// The summer/winter word of a choice; nothing when an enabled change lacks a day, a month or an
// hour (the winter change also refuses hour 0).
std::optional<Word> ChangeWord(const ChangeChoice& choice, bool winter);

OperationResult WriteGroupPassword(GroupFields f, Session& s, int level, EditField& password, EditField& check);
OperationResult WriteGroupAddressOp(GroupFields f, Session& s, EditField& newAddress);
OperationResult CorrectGroupClock(GroupFields f, Session& s);
// speedIndex 0, 1, 2 of "2400 бод", "4800 бод", "9600 бод". The program's own line speed follows
// once the command has gone out.
OperationResult WriteGroupSpeed(GroupFields f, Session& s, int speedIndex);
OperationResult WriteGroupDates(GroupFields f, Session& s, const ChangeChoice& summer, const ChangeChoice& winter);
// "Записать все": both passwords and the address, then a check on one meter. Done when the meter
// confirmed the new level-1 password.
OperationResult WriteGroupAll(GroupFields f, Session& s, EditField& password1, EditField& check1, EditField& password2,
                              EditField& check2, EditField& newAddress);

}  // namespace lumenor
