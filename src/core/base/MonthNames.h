#pragma once
// Month names as the program writes them: "Январь" … and, after a day number, "января" ….
#include <string_view>

namespace lumenor {

// Empty outside 1..12.
std::string_view MonthName(int month);
std::string_view MonthNameGenitive(int month);

}  // namespace lumenor
