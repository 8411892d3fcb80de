#pragma once
// The table of a round over the meters of a line as a CSV file: the list's serial number first,
// then the meter's status and its values under the columns' names.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/CsvWriter.h"
#include "batch/MeterRound.h"

namespace lumenor {

struct RoundRow {
    std::uint32_t Serial = 0;
    std::string Status;  // "Считан" or why the meter was not read
    RoundValues Values;
    bool Read = false;  // the meter was read (its status may carry a note)
};

// Header "serial", "status" and the columns' names; one line per row, a missing value empty.
class RoundCsvWriter {
public:
    RoundCsvWriter(std::ostream& out, std::vector<RoundColumn> columns, CsvStyle style);
    void Row(const RoundRow& row);

private:
    CsvWriter csv_;
    std::vector<RoundColumn> columns_;
};

// The whole table as above.
std::string RoundCsvText(const std::vector<RoundColumn>& columns, const std::vector<RoundRow>& rows, CsvStyle style);

}  // namespace lumenor
