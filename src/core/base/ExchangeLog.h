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

// Thrown when the log can be neither opened nor created, is refused (see ExchangeLogRefusal), or a
// write fails.
class LogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which way a logged line's bytes went: to the meters or from the line.
enum class LogDirection : std::uint8_t { Request, Answer };

// The label of a line of that direction, which the log's readers look for.
constexpr std::string_view LogLabel(LogDirection direction) {
    return direction == LogDirection::Request ? "Запрос:" : "Ответ:";
}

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

// Empty when the log can take the lines of an operation (or is not there yet: the first line creates
// it owner-only); else the sentence for the person why it is refused: a link at its name, no regular
// file, another user's file, or one that others may write. Looked at before anything is sent.
std::string ExchangeLogRefusal(const std::string& fileName);

// Appends one line to the log file, never through a link and never waiting for a lock; a file over
// 50 MiB is started anew first. The UTF-8 byte-order mark starts a new or empty file. Throws
// LogError when the file is refused or cannot be written.
void AppendLog(const std::string& fileName, bool emptyLine, std::string_view label,
               std::span<const std::uint8_t> bytes, TDateTime stamp,
               std::span<const std::uint8_t> hidden = {});

// A carrier's own words (a modem's dialogue, the caller's address on a listening line) are a text
// line of their own with this label, which the readers of the log skip as they skip anything that
// is not a request or an answer.
inline constexpr std::string_view LogNoteLabel = "Канал:";

// stamp TAB "Канал:" TAB the text, its control bytes written out (PrintableText), CR LF.
std::string LogNoteLine(std::string_view text, TDateTime stamp);

// Appends a note line to the log, as AppendLog does.
void AppendLogNote(const std::string& fileName, std::string_view text, TDateTime stamp);

}  // namespace lumenor
