#pragma once
// A round over the meters of a line: what is read from each meter, chosen once for the whole list,
// and each meter's values as one row of named texts, ready for a table or a CSV file.
#include <map>
#include <string>
#include <vector>

#include "batch/BatchRunner.h"
#include "meter/Records.h"

namespace lumenor {

struct RoundChoices {
    bool Identification = true;  // serial and system numbers, group address, production date, versions
    bool Energy = true;          // the eight tariff registers and their sum
    bool Clock = true;           // the meter's clock and its offset from the computer's
    bool State = false;          // the state word and the flags it raises
    bool MonthEnd = false;       // the registers at the end of one month
    Byte Month = 1;              // 1..12
    Byte Year = 13;              // minus 2000
};

struct RoundColumn {
    std::string Name;     // the CSV header: plain ASCII, for programs
    std::string Caption;  // the table's header
    bool Number = false;  // a decimal number (the spreadsheet form writes its point as a comma)
};

// Column name -> text; a value the meter did not give (a month not in its archive, an impossible
// clock) is missing.
using RoundValues = std::map<std::string, std::string>;
// Under this name a read meter's values carry a note for its status (no column of its own).
inline constexpr char RoundNote[] = "note";
inline constexpr char InvalidClockNote[] = "время счетчика недопустимо";

// The columns of the choices, in the order a table shows them; the serial number of the list and
// the meter's status are the front end's own.
std::vector<RoundColumn> RoundColumns(const RoundChoices& choices);

// The operation for RunBatch: every chosen read of a meter in one access session. values holds the
// meter's row once it has been read, and is empty after a meter that was not.
MeterOperation RoundOperation(const RoundChoices& choices, RoundValues& values);

}  // namespace lumenor
