#pragma once
// Rows as comma-separated values: RFC 4180 (UTF-8, comma, decimal point) for programs, or the
// form a spreadsheet on a Russian desktop opens by double-click (a UTF-8 byte-order mark so that
// it does not guess the old code page, ";" between fields, "," as the decimal separator).
#include <ostream>
#include <string>
#include <vector>

namespace lumenor {

enum class CsvStyle { Rfc4180, Excel };

class CsvWriter {
public:
    CsvWriter(std::ostream& out, CsvStyle style) : out_(out), style_(style) {}

    // The byte-order mark, when the style has one, goes before the first row.
    void Row(const std::vector<std::string>& fields);
    // One row as its text, line end included, without the byte-order mark.
    static std::string RowText(const std::vector<std::string>& fields, CsvStyle style);
    // A number written with a decimal point, in the style's decimal separator.
    std::string Number(std::string text) const;

private:
    std::ostream& out_;
    CsvStyle style_;
    bool started_ = false;
};

}  // namespace lumenor
