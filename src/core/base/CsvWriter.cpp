/*
 * Writes table rows to a stream in one of two CSV styles. Header and Row both go through Write,
 * which puts the byte-order mark before the first output, adds the lead column if one was named
 * and leaves the rest to RowText.
 */
#include "base/CsvWriter.h"

#include <algorithm>

namespace lumenor {
namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

char Separator(CsvStyle style) { return style == CsvStyle::Excel ? ';' : ','; }

// Quoted only when it has to be: a separator, a quote or a line end inside the field.
std::string Field(const std::string& text, char separator) {
    if (text.find_first_of(std::string(1, separator) + "\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // Quotes inside the field are doubled: a"b becomes "a""b".
    for (const char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

}  // namespace

void CsvWriter::Header(const std::vector<std::string>& fields) {
    if (headed_) return;
    headed_ = true;
    Write(leadName_, fields);
}

void CsvWriter::Row(const std::vector<std::string>& fields) {
    Write(leadName_ ? std::optional<std::string>(lead_) : std::nullopt, fields);
}

void CsvWriter::Write(const std::optional<std::string>& first, const std::vector<std::string>& fields) {
    if (!started_ && style_ == CsvStyle::Excel) out_ << ByteOrderMark;
    started_ = true;
    // With no further fields the separator is left out, or the row would gain an empty column.
    if (first) out_ << Field(*first, Separator(style_)) << (fields.empty() ? "" : std::string(1, Separator(style_)));
    out_ << RowText(fields, style_);
}

std::string CsvWriter::RowText(const std::vector<std::string>& fields, CsvStyle style) {
    const char separator = Separator(style);
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i ? std::string(1, separator) : "") + Field(fields[i], separator);
    return text + "\n";
}

// Replaces every point, so it suits numbers only: a date like 31.12.2024 would get commas too.
std::string CsvWriter::Number(std::string text) const {
    if (style_ == CsvStyle::Excel) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace lumenor
