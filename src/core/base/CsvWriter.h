#pragma once
// Rows as comma-separated values: RFC 4180 (UTF-8, comma, decimal point) for programs, or the
// form a spreadsheet on a Russian desktop opens by double-click (a UTF-8 byte-order mark so that
// it does not guess the old code page, ";" between fields, "," as the decimal separator).
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lumenor {

enum class CsvStyle { Rfc4180, Excel };

class CsvWriter {
public:
    CsvWriter(std::ostream& out, CsvStyle style) : out_(out), style_(style) {}

    // Rows of many sources in one table (the meters of a line): a first column named name in the
    // header, holding the value last given to Lead in every row.
    void LeadColumn(std::string name) { leadName_ = std::move(name); }
    void Lead(std::string value) { lead_ = std::move(value); }

    // The header line; only the first one given is written, so every source may give its own.
    void Header(const std::vector<std::string>& fields);
    // The byte-order mark, when the style has one, goes before the first row.
    void Row(const std::vector<std::string>& fields);
    // A number written with a decimal point, in the style's decimal separator.
    std::string Number(std::string text) const;
    // One row as its text, line end included, without the byte-order mark.
    static std::string RowText(const std::vector<std::string>& fields, CsvStyle style);

private:
    void Write(const std::optional<std::string>& first, const std::vector<std::string>& fields);

    std::ostream& out_;
    CsvStyle style_;
    bool started_ = false;
    bool headed_ = false;
    std::optional<std::string> leadName_;
    std::string lead_;
};

}  // namespace lumenor
