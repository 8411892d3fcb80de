#include "Arguments.h"

#include <vector>

#include "base/Numbers.h"
#include "link/LineSettings.h"
#include "meter/Encodings.h"

namespace lumenor::cli {
namespace {

// Splits at sep; each part must be a whole number.
std::optional<std::vector<int>> Numbers(const std::string& text, char sep, std::size_t count) {
    std::vector<int> values;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(sep, start);
        std::int32_t v = 0;
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Signs are refused here, before ParseInt32 sees them, so the callers never get a negative
        // number. An empty part, as in "1..2013", is refused too.
        if (part.empty() || part[0] == '-' || part[0] == '+' || !ParseInt32(part, v)) return std::nullopt;
        values.push_back(v);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (values.size() != count) return std::nullopt;
    return values;
}

}  // namespace

std::optional<TDateTime> ParseDate(const std::string& text) {
    const auto v = Numbers(text, '.', 3);
    TDateTime d = 0;
    // The text has the day first and TryEncodeDate the year first: "05.03.2013" is split into 5,
    // 3, 2013 and passed on from the back.
    if (!v || !TryEncodeDate((*v)[2], (*v)[1], (*v)[0], d)) return std::nullopt;
    return d;
}

std::optional<TDateTime> ParseTime(const std::string& text) {
    const auto v = Numbers(text, ':', 3);
    TDateTime t = 0;
    if (!v || !TryEncodeTime((*v)[0], (*v)[1], (*v)[2], 0, t)) return std::nullopt;
    return t;
}

std::optional<DayMonthHour> ParseChange(const std::string& text) {
    if (text == "-") return DayMonthHour{};
    const auto v = Numbers(text, '.', 3);
    // The hour needs no lower limit because Numbers lets no negative value through. Day 31 passes
    // for every month.
    if (!v || (*v)[0] < 1 || (*v)[0] > 31 || (*v)[1] < 1 || (*v)[1] > 12 || (*v)[2] > 23) return std::nullopt;
    return DayMonthHour{(*v)[0], (*v)[1], (*v)[2], true};
}

std::optional<SummerWinterRow> ParseDateRow(const std::string& text) {
    const auto first = text.find(':');
    // A missing first colon is carried over into second, so the one test below catches both cases.
    const auto second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos) return std::nullopt;
    std::int32_t year = 0;
    if (!ParseInt32(text.substr(0, first), year) || year < 2012 || year > 2030) return std::nullopt;
    const auto summer = ParseChange(text.substr(first + 1, second - first - 1));
    const auto winter = ParseChange(text.substr(second + 1));
    if (!summer || !winter) return std::nullopt;
    auto word = [](const DayMonthHour& c) {
        // The fourth value is the reverse of Enabled: "-" is encoded as day 1, month 1, hour 1
        // with that flag true.
        return EncodeSummerWinter({c.Hour, c.Day, c.Month, !c.Enabled});
    };
    return SummerWinterRow{year, word(*summer), word(*winter)};
}

int SpeedIndex(const std::string& baud) {
    std::int32_t value = 0;
    return ParseInt32(baud, value) && std::to_string(value) == baud ? LineSpeedIndex(value) : -1;
}

ChangeChoice ChoiceOf(const DayMonthHour& c) {
    // The lists count days and months from 0, so 5 March gives 4 and 2; hours already start at 0.
    if (!c.Enabled) return {};
    return {c.Day - 1, c.Month - 1, c.Hour, true};
}

}  // namespace lumenor::cli
