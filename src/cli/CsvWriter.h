#pragma once
// The --csv option of the commands that print rows; the rows themselves go through the core's
// CsvWriter.
#include <optional>
#include <string>
#include <vector>

#include "base/CsvWriter.h"

namespace lumenor::cli {

// Takes "--csv" or "--csv=excel" out of the arguments wherever it stands. Nothing when neither
// is there; refused (false) when another "--csv=..." is given.
bool TakeCsvOption(std::vector<std::string>& args, std::optional<CsvStyle>& style);

}  // namespace lumenor::cli
