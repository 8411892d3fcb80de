/*
 * Finds the first argument that begins with --csv, sets the style from it and removes it from the
 * list.
 */
#include "CsvWriter.h"

#include <algorithm>

namespace lumenor::cli {
namespace {

constexpr char CsvOption[] = "--csv";
constexpr char ExcelOption[] = "--csv=excel";

}  // namespace

bool TakeCsvOption(std::vector<std::string>& args, std::optional<CsvStyle>& style) {
    // Matches by prefix, so a misspelt "--csv=exel" is found here and refused rather than left
    // behind as an ordinary argument.
    const auto it = std::find_if(args.begin(), args.end(), [](const std::string& a) { return a.starts_with(CsvOption); });
    if (it == args.end()) return true;
    if (*it != CsvOption && *it != ExcelOption) return false;
    style = *it == ExcelOption ? CsvStyle::Excel : CsvStyle::Rfc4180;
    args.erase(it);
    return true;
}

}  // namespace lumenor::cli
