#include "base/FieldValidation.h"

#include <charconv>
#include <cmath>

#include "base/Numbers.h"

namespace lumenor {
namespace {

bool Reject(UserInterface& ui, EditField& E, bool focus, const std::string& message) {
    if (focus) E.SetFocus();
    ui.ShowError(message);
    return false;
}

}  // namespace

std::string EmptyFieldMessage(std::string_view name) { return "Введите значение поля \"" + std::string(name) + "\""; }
std::string InputErrorMessage(std::string_view name) { return "Ошибка ввода \"" + std::string(name) + "\""; }
std::string RangeErrorMessage(std::string_view name) {
    return "Ошибка диапазона значений поля \"" + std::string(name) + "\"";
}

std::string IntegerRefusal(std::string_view text, std::string_view ErrMsg, bool bMinMax, std::int32_t Min,
                           std::int32_t Max, std::int32_t& Value) {
    if (text.empty()) return EmptyFieldMessage(ErrMsg);
    std::int32_t v = 0;
    if (!ParseInt32(text, v)) return InputErrorMessage(ErrMsg);
    if (bMinMax && (v < Min || v > Max)) return RangeErrorMessage(ErrMsg);
    Value = v;
    return {};
}

bool GetEditValueInteger(UserInterface& ui, EditField& E, std::string_view ErrMsg, bool bMinMax,
                         std::int32_t Min, std::int32_t Max, std::int32_t& Value) {
    const std::string refusal = IntegerRefusal(E.Text(), ErrMsg, bMinMax, Min, Max, Value);
    return refusal.empty() || Reject(ui, E, true, refusal);
}

bool GetEditValueDWORD_Ex(UserInterface& ui, EditField& E, std::string_view ErrMsg, bool bMinMax,
                          std::uint32_t Min, std::uint32_t Max, std::uint32_t& Value, bool bFocus) {
    const std::string text = E.Text();
    if (text.empty()) return Reject(ui, E, bFocus, EmptyFieldMessage(ErrMsg));
    // 64 bits hold both negative input and numbers above the DWORD limit, so each can be told
    // apart and get its own message.
    std::int64_t v = 0;
    if (!ParseInt64(text, v)) return Reject(ui, E, bFocus, InputErrorMessage(ErrMsg));
    // 4294967296 gets the range message even without bMinMax. With bMinMax a negative number is
    // below any Min and ends here too; without it, -5 goes on to the next check and counts as an
    // input error.
    if (v > 0xFFFFFFFFLL || (bMinMax && (v < static_cast<std::int64_t>(Min) || v > static_cast<std::int64_t>(Max))))
        return Reject(ui, E, bFocus, RangeErrorMessage(ErrMsg));
    if (v < 0) return Reject(ui, E, bFocus, InputErrorMessage(ErrMsg));
    Value = static_cast<std::uint32_t>(v);
    return true;
}

bool GetEditValueDWORD(UserInterface& ui, EditField& E, std::string_view ErrMsg, bool bMinMax,
                       std::uint32_t Min, std::uint32_t Max, std::uint32_t& Value) {
    return GetEditValueDWORD_Ex(ui, E, ErrMsg, bMinMax, Min, Max, Value, true);
}

bool ParseDouble(std::string_view text, char separator, double& value) {
    std::string s(text);
    // from_chars accepts no leading plus, so one is removed here; a second one fails the next
    // check.
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    if (s.empty() || s.front() == '+' || (separator != '.' && s.find('.') != std::string::npos)) return false;
    if (separator != '.')
        for (char& c : s)
            if (c == separator) c = '.';
    // Only sign, digits, one point and an exponent: no "inf", "nan" or hexadecimal forms.
    for (const char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The end test refuses text converted only in part: "1,2,3" has become "1.2.3" by now, and
    // conversion stops at the second point. A number too large for a double, such as 1e999, comes
    // back as an error in ec.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool GetEditValueDouble(UserInterface& ui, EditField& E, std::string_view ErrMsg, bool bMinMax,
                        double Min, double Max, double& Value) {
    const std::string text = E.Text();
    if (text.empty()) return Reject(ui, E, true, EmptyFieldMessage(ErrMsg));
    // "1,5" gives 1.5, while "1,234.5" is an input error because ParseDouble refuses a point
    // beside another separator.
    const char separator = text.find(',') != std::string::npos ? ',' : '.';
    double v = 0;
    if (!ParseDouble(text, separator, v)) return Reject(ui, E, true, InputErrorMessage(ErrMsg));
    // ParseDouble lets only finite numbers through, so no NaN can slip past these comparisons.
    if (bMinMax && (v < Min || v > Max)) return Reject(ui, E, true, RangeErrorMessage(ErrMsg));
    Value = v;
    return true;
}

}  // namespace lumenor
