#include "CsvWriter.h"

#include <algorithm>

namespace lumenor::cli {
namespace {

constexpr char CsvOption[] = "--csv";
constexpr char ExcelOption[] = "--csv=excel";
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

bool TakeCsvOption(std::vector<std::string>& args, std::optional<CsvStyle>& style) {
    const auto it = std::find_if(args.begin(), args.end(), [](const std::string& a) { return a.starts_with(CsvOption); });
    if (it == args.end()) return true;
    if (*it != CsvOption && *it != ExcelOption) return false;
    style = *it == ExcelOption ? CsvStyle::Excel : CsvStyle::Rfc4180;
    args.erase(it);
    return true;
}

void CsvWriter::Row(const std::vector<std::string>& fields) {
    if (!started_ && style_ == CsvStyle::Excel) out_ << ByteOrderMark;
    started_ = true;
    const char separator = Separator(style_);
    for (std::size_t i = 0; i < fields.size(); ++i) out_ << (i ? std::string(1, separator) : "") << Field(fields[i], separator);
    out_ << "\n";
}

std::string CsvWriter::Number(std::string text) const {
    if (style_ == CsvStyle::Excel) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace lumenor::cli
