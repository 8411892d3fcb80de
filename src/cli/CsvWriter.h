#pragma once
// Rows as comma-separated values: RFC 4180 (UTF-8, comma, decimal point) for programs, or the
// form a spreadsheet on a Russian desktop opens by double-click (a UTF-8 byte-order mark so that
// it does not guess the old code page, ";" between fields, "," as the decimal separator).
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lumenor::cli {

enum class CsvStyle { Rfc4180, Excel };

// Takes "--csv" or "--csv=excel" out of the arguments wherever it stands. Nothing when neither
// is there; refused (false) when another "--csv=..." is given.
bool TakeCsvOption(std::vector<std::string>& args, std::optional<CsvStyle>& style);

class CsvWriter {
public:
    CsvWriter(std::ostream& out, CsvStyle style) : out_(out), style_(style) {}

    // The byte-order mark, when the style has one, goes before the first row.
    void Row(const std::vector<std::string>& fields);
    // A number written with a decimal point, in the style's decimal separator.
    std::string Number(std::string text) const;

private:
    std::ostream& out_;
    CsvStyle style_;
    bool started_ = false;
};

}  // namespace lumenor::cli
