/*
 * Turns a finished monitor row into the texts its lists, saved files and the command line show.
 * Small formatters build single cells, RowCells arranges them in column order for text or CSV, and
 * TextLine joins the text form into one line. Nothing here changes a row or keeps state, so a
 * row's texts follow its flags at the moment of the call: a request formatted before it was found
 * unanswered still reads as sound.
 */
#include "monitor/MonitorRow.h"

#include <cstdio>

#include "base/ExchangeLog.h"

namespace lumenor {
namespace {

// Both direction tables are indexed by the numeric value of FrameDirection, so their order must
// follow that enum.
constexpr std::string_view DirectionWords[] = {"request", "answer", "group", "noise"};
constexpr std::string_view DirectionTexts[] = {"запрос", "ответ", "группа", "шум"};
// Indexed by the numeric value of FrameStatus; the first entry also serves StatusText as the word
// for a row with nothing to report.
constexpr std::string_view StatusTexts[] = {"норма",        "ошибка контрольной суммы", "ошибка замены байтов",
                                            "кадр оборван", "ошибка счетчика",          "ответ не на запрос",
                                            "эхо запроса",  "нет ответа"};

std::string HexByte(std::uint8_t value) {
    // Two digits and the terminating zero take three of the four chars, as a byte never prints
    // longer than FF.
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

bool IsNoise(const FrameDescription& frame) { return frame.Direction == FrameDirection::Noise; }

// A cell of a text row stays on its line and in its column.
std::string OneLine(std::string text) {
    // Each character is replaced one for one, so a CR LF pair becomes two blanks and the length
    // stays the same.
    for (char& ch : text)
        if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
    return text;
}

// Dereferences AnswerMs unchecked: callers test that it is set first.
std::string AnswerTime(const MonitorRow& row) { return "через " + std::to_string(*row.AnswerMs) + " мс"; }

// The separator appears only between two texts that both say something, so an empty side leaves no
// stray "; ".
std::string Joined(const std::string& lead, const std::string& rest) {
    return lead.empty() || rest.empty() ? lead + rest : lead + "; " + rest;
}

std::string LateLead(const MonitorRow& row) {
    return row.Late && row.AnswerMs ? "поздний ответ " + AnswerTime(row) : std::string();
}

std::string FrameFields(const MonitorRow& row) {
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
    for (const DescribedField& field : row.Frame.Fields) add(field.Name + ": " + field.Value);
    for (const std::string& error : row.Frame.DeviceErrors) add(error);
    return text;
}

// The fields with what the row's own columns cannot say: a request sent once more, an answer's time.
std::string FieldsWithTiming(const MonitorRow& row) {
    // The feed sets Retry on requests and AnswerMs on answers, so the second assignment does not
    // overwrite a retry note in its rows. Unlike FieldsText, an answer in time gets its time here
    // too, since these cells have no column for it.
    std::string lead;
    if (row.Retry) lead = "повтор";
    if (row.AnswerMs) lead = row.Late ? LateLead(row) : AnswerTime(row);
    return Joined(lead, FrameFields(row));
}

}  // namespace

bool IsFailure(const MonitorRow& row) {
    return row.Unanswered || row.Late || IsNoise(row.Frame) || row.Frame.Status != FrameStatus::Ok;
}

// A status the frame earned by itself wins over the time-out; only a sound frame is turned into
// Timeout.
FrameStatus RowStatus(const MonitorRow& row) {
    return row.Unanswered && row.Frame.Status == FrameStatus::Ok ? FrameStatus::Timeout : row.Frame.Status;
}

std::string TimeText(TDateTime time) { return FormatDateTime("hh:nn:ss.zzz", time); }

std::string IsoTimeText(TDateTime time) { return FormatDateTime("yyyy-mm-ddThh:nn:ss.zzz", time); }

std::string_view DirectionWord(FrameDirection direction) { return DirectionWords[static_cast<int>(direction)]; }

std::string_view DirectionText(FrameDirection direction) { return DirectionTexts[static_cast<int>(direction)]; }

std::string AddressText(const FrameDescription& frame) {
    return IsNoise(frame) ? std::string() : std::to_string(frame.Address);
}

std::string CodeText(const FrameDescription& frame) { return IsNoise(frame) ? std::string() : HexByte(frame.Code); }

std::string FieldsText(const MonitorRow& row) { return Joined(LateLead(row), FrameFields(row)); }

std::string StatusText(const MonitorRow& row) {
    if (IsNoise(row.Frame)) return {};
    // A sound request that went unanswered or was sent again is told by that alone.
    std::string text;
    // Parts are joined by ", ": a sound request sent again and still unanswered reads "повтор, нет
    // ответа".
    const auto add = [&text](std::string_view part) { text += (text.empty() ? "" : ", ") + std::string(part); };
    if (row.Frame.Status != FrameStatus::Ok) add(StatusTexts[static_cast<int>(row.Frame.Status)]);
    if (row.Retry) add("повтор");
    if (row.Unanswered) add(StatusTexts[static_cast<int>(FrameStatus::Timeout)]);
    return text.empty() ? std::string(StatusTexts[0]) : text;
}

std::string HexText(const FrameDescription& frame) {
    std::string text = LogBytesText(frame.Bytes, frame.Mask);
    // Drops the last character of the log's text, its trailing separator; the check is needed
    // because pop_back on an empty string is undefined.
    if (!text.empty()) text.pop_back();
    return text;
}

std::vector<std::string> CsvHeader() {
    return {"time", "direction", "kind", "address", "code", "title", "fields", "status", "hex"};
}

// The CSV order here must match CsvHeader cell for cell. The text form is the same list without
// the kind, eight cells instead of nine.
std::vector<std::string> RowCells(const MonitorRow& row, RowFormat format) {
    const FrameDescription& f = row.Frame;
    const std::string direction(DirectionWord(f.Direction));
    const std::string status(StatusWord(RowStatus(row)));
    if (format == RowFormat::Text)
        return {IsoTimeText(row.Time), direction, AddressText(f), CodeText(f), f.Title, FieldsWithTiming(row),
                status, HexText(f)};
    const std::string kind = IsNoise(f) ? std::string() : HexByte(f.Kind);
    return {IsoTimeText(row.Time), direction, kind, AddressText(f), CodeText(f), f.Title, FieldsWithTiming(row),
            status, HexText(f)};
}

std::string TextLine(const MonitorRow& row) {
    const std::vector<std::string> cells = RowCells(row, RowFormat::Text);
    std::string line;
    // Cells are cleaned before they are joined, so the TABs left in the line are separators alone:
    // eight cells give seven TABs.
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + OneLine(cells[i]);
    return line;
}

}  // namespace lumenor
