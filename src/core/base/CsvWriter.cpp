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
    const char separator = Separator(style_);
    if (first) out_ << Field(*first, separator) << (fields.empty() ? "" : std::string(1, separator));
    for (std::size_t i = 0; i < fields.size(); ++i) out_ << (i ? std::string(1, separator) : "") << Field(fields[i], separator);
    out_ << "\n";
}

std::string CsvWriter::Number(std::string text) const {
    if (style_ == CsvStyle::Excel) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace lumenor
