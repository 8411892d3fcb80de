/*
 * Two parallel tables hold the month names in two grammatical cases, and both lookups go through
 * one range check, so they agree on which months exist.
 */
#include "base/MonthNames.h"

namespace lumenor {
namespace {

constexpr std::string_view Nominative[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                           "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
constexpr std::string_view Genitive[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                         "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

// The array reference fixes the length at 12, so a table with a missing name does not compile.
// Month 1 reads index 0.
std::string_view Pick(const std::string_view (&names)[12], int month) {
    return month >= 1 && month <= 12 ? names[month - 1] : std::string_view();
}

}  // namespace

std::string_view MonthName(int month) { return Pick(Nominative, month); }
std::string_view MonthNameGenitive(int month) { return Pick(Genitive, month); }

}  // namespace lumenor
