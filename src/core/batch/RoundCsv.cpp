/*
 * Writes a header and one line per meter, looking values up by column name, so the columns alone
 * set the order.
 */
#include "batch/RoundCsv.h"

#include <sstream>

namespace lumenor {

std::string RoundCsvText(const std::vector<RoundColumn>& columns, const std::vector<RoundRow>& rows, CsvStyle style) {
    std::ostringstream out;
    CsvWriter csv(out, style);
    csv.LeadColumn("serial");
    std::vector<std::string> header{"status"};
    for (const RoundColumn& c : columns) header.push_back(c.Name);
    csv.Header(header);
    for (const RoundRow& row : rows) {
        std::vector<std::string> fields{row.Status};
        for (const RoundColumn& c : columns) {
            const auto it = row.Values.find(c.Name);
            // A missing value still takes a field, or the later ones would shift under wrong
            // headers.
            const std::string text = it == row.Values.end() ? std::string() : it->second;
            fields.push_back(c.Number ? csv.Number(text) : text);
        }
        // Matches the LeadColumn set before the header.
        csv.Lead(std::to_string(row.Serial));
        csv.Row(fields);
    }
    return out.str();
}

}  // namespace lumenor
