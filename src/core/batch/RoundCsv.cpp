/*
 * Writes round results as CSV: the constructor emits the header, then Row emits one line per meter
 * by looking up each column's name in its values.
 */
#include "batch/RoundCsv.h"

#include <sstream>

namespace lumenor {

RoundCsvWriter::RoundCsvWriter(std::ostream& out, std::vector<RoundColumn> columns, CsvStyle style)
    : csv_(out, style), columns_(std::move(columns)) {
    csv_.LeadColumn("serial");
    std::vector<std::string> header{"status"};
    // Uses the member, since the columns parameter has been moved from.
    for (const RoundColumn& c : columns_) header.push_back(c.Name);
    csv_.Header(header);
}

void RoundCsvWriter::Row(const RoundRow& row) {
    std::vector<std::string> fields{row.Status};
    // The same order as the header, with status first, keeps fields under their names; a missing
    // value still takes its place as an empty field.
    for (const RoundColumn& c : columns_) {
        const auto it = row.Values.find(c.Name);
        const std::string text = it == row.Values.end() ? std::string() : it->second;
        fields.push_back(c.Number ? csv_.Number(text) : text);
    }
    csv_.Lead(std::to_string(row.Serial));
    csv_.Row(fields);
}

std::string RoundCsvText(const std::vector<RoundColumn>& columns, const std::vector<RoundRow>& rows, CsvStyle style) {
    std::ostringstream out;
    RoundCsvWriter csv(out, columns, style);
    for (const RoundRow& row : rows) csv.Row(row);
    return out.str();
}

}  // namespace lumenor
