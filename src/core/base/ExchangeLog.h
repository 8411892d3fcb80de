#pragma once
// The exchange log: every request and every batch of answer bytes, appended as a hex dump with a
// millisecond time stamp, so a service engineer can follow the traffic on the line.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/DateTime.h"

namespace lumenor {

inline constexpr double MaxLogSizeMB = 50.0;

// Thrown when the log can be neither opened nor created, or a write fails.
class LogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "dd.mm.yyyy hh:nn:ss." followed by the milliseconds without leading zeros.
std::string LogTimeStamp(TDateTime stamp);

// How a byte is written: as its hex digits, as "**" (a secret), or not at all (the second byte of
// a secret's escape pair, so a line's length does not tell which secret bytes needed escaping).
enum LogMask : std::uint8_t { LogShown = 0, LogMasked = 1, LogOmitted = 2 };

// The bytes as a line shows them: "XX " per byte, "** " for a masked one, nothing for an omitted one.
std::string LogBytesText(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> hidden = {});

// One line: CR LF alone when emptyLine is set, else stamp TAB label TAB "XX " per byte CR LF.
// hidden gives a LogMask per byte; bytes past its end are shown.
std::string LogLine(bool emptyLine, std::string_view label, std::span<const std::uint8_t> bytes,
                    TDateTime stamp, std::span<const std::uint8_t> hidden = {});

// Appends one line to the log file; a file over 50 MiB is deleted first. The UTF-8 byte-order mark
// starts a new or empty file. Throws LogError when the file cannot be written.
void AppendLog(const std::string& fileName, bool emptyLine, std::string_view label,
               std::span<const std::uint8_t> bytes, TDateTime stamp,
               std::span<const std::uint8_t> hidden = {});

}  // namespace lumenor
