#pragma once
// A row of the line monitor: a frame, or the bytes between frames, with when it went by, and the
// texts the monitor's lists and files show for it.
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "monitor/FrameDescription.h"

namespace lumenor {

struct MonitorRow {
    TDateTime Time = 0;  // local time the frame went by, to the millisecond
    // An answer: milliseconds from its request's last byte to its own last byte.
    std::optional<int> AnswerMs;
    bool Unanswered = false;  // a request whose answer never came in time (set once that is known)
    bool Retry = false;       // a request sent once more after it went unanswered
    bool Late = false;        // an answer that came after its request was found unanswered
    FrameDescription Frame;
};

// A row of a failed exchange: a request left unanswered, a damaged frame, an error answer, an answer
// that does not fit its request or came too late, noise.
bool IsFailure(const MonitorRow& row);
// The frame's status, or Timeout for a sound request found unanswered.
FrameStatus RowStatus(const MonitorRow& row);

std::string TimeText(TDateTime time);                // hh:nn:ss.zzz
std::string IsoTimeText(TDateTime time);             // yyyy-mm-ddThh:nn:ss.zzz, local time
std::string_view DirectionWord(FrameDirection direction);  // request answer group noise
std::string_view DirectionText(FrameDirection direction);  // the window's words
std::string AddressText(const FrameDescription& frame);    // decimal; empty for noise
std::string CodeText(const FrameDescription& frame);       // two hex digits; empty for noise
// "Name: value; ..." with the meter's error texts last; a late answer's first reads
// "поздний ответ через N мс" (the window shows other answer times in a column of their own).
std::string FieldsText(const MonitorRow& row);
std::string StatusText(const MonitorRow& row);       // the window's words
std::string HexText(const FrameDescription& frame);  // "F7 50 ** ..." as the exchange log shows it

// Rows as the command line prints them and the monitor saves them.
enum class RowFormat { Text, Csv };
// The CSV's header: time,direction,kind,address,code,title,fields,status,hex.
std::vector<std::string> CsvHeader();
// Text: time, direction, address, code, title, fields, status, hex. CSV: the header's columns.
std::vector<std::string> RowCells(const MonitorRow& row, RowFormat format);
// A text row: its cells joined by TAB (a TAB or line end inside a cell becomes a blank).
std::string TextLine(const MonitorRow& row);

}  // namespace lumenor
