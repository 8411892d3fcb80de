#pragma once
// The monitor's rows as text: TAB-separated lines for the clipboard and text files, or CSV.
#include <string>
#include <vector>

#include "base/UserInterface.h"
#include "monitor/MonitorRow.h"

namespace lumenor {

using MonitorRows = std::vector<const MonitorRow*>;

// One TextLine per row, each ended by a line end.
std::string MonitorText(const MonitorRows& rows);
// The header, then a line per row (RFC 4180).
std::string MonitorCsv(const MonitorRows& rows);
// A name ending in ".csv" (any case) gets CSV, any other text lines.
RowFormat MonitorFileFormat(const std::string& fileName);

// Writes the rows whole over fileName (a link of that name is replaced, not followed), readable by
// its owner alone; false after an error box when the file could not be written.
bool SaveMonitorRows(UserInterface& ui, const std::string& fileName, const MonitorRows& rows);

}  // namespace lumenor
