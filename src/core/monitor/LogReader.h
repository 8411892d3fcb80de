#pragma once
// The exchange log read back: each line as the side that wrote it, its time stamp and its bytes
// with the log's masks. The file is read line by line, so a log of any size the program writes
// costs no more memory than its longest line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"

namespace lumenor {

// A log reaches MaxLogSizeMB and is deleted only before the next line is appended; the slack
// covers that last line many times over.
inline constexpr std::uintmax_t MaxLogFileBytes = (50u + 1u) * 1024u * 1024u;
// The longest line the log holds is a full receive buffer: about 3 KB. Longer lines are no log's.
inline constexpr std::size_t MaxLogLineBytes = 64 * 1024;

struct LogEntry {
    bool Sent = false;  // "Запрос:"; else "Ответ:"
    TDateTime Time = 0;
    std::vector<std::uint8_t> Bytes;  // a masked byte reads 0x2A ('*')
    std::vector<std::uint8_t> Mask;   // a LogMask per byte: LogMasked for "**"
};

enum class LogLineKind { Entry, Blank, Note, Skipped };

// One line without its line end (a CR left at its end and a byte-order mark before it are allowed).
// Blank: the empty line between exchanges. Note: a channel's own words ("Канал:"), which carry no
// bytes. Skipped: anything that is not a log line.
LogLineKind ParseLogLine(std::string_view line, LogEntry& entry);

// What the reader meets line by line, in file order.
struct LogVisitor {
    std::function<void(const LogEntry&)> Entry;
    std::function<void()> Blank;
    // Asked before every line and every piece read (lines that are skipped too): true ends the
    // reading there, as if the file ended before that line.
    std::function<bool()> Stop = {};
};

struct LogReadCounts {
    std::size_t Entries = 0;
    std::size_t Skipped = 0;  // lines that are not log lines
    bool Stopped = false;     // the visitor's Stop ended the reading
};

// Reads the log file, opened once without following a link at its name and without waiting (a
// pipe). False with error set to a sentence for the person when it is missing, a link, a folder or
// no regular file, larger than MaxLogFileBytes, or cannot be read; what was visited before a read
// error stays visited. A reading that Stop ended is true.
bool ReadExchangeLog(const std::string& fileName, const LogVisitor& visit, LogReadCounts& counts, std::string& error);

}  // namespace lumenor
