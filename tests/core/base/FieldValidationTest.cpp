// The four validators: which message, which value, and when the field takes the focus.
#include <gtest/gtest.h>

#include "base/FieldValidation.h"
#include "support/RecordingUi.h"

namespace lumenor::test {
namespace {

// An edit field with fixed text that remembers whether it was given the focus.
class Field : public EditField {
public:
    explicit Field(std::string text) : text_(std::move(text)) {}
    std::string Text() const override { return text_; }
    void SetFocus() override { focused = true; }
    bool focused = false;

private:
    std::string text_;
};

enum Outcome { Ok, Empty, Input, Range };

// Builds the box text as RecordingUi stores it, with the field name in quotes; Ok has no message
// and gives an empty string.
std::string Expected(Outcome o, const std::string& name) {
    switch (o) {
        case Empty: return "error: Введите значение поля \"" + name + "\"";
        case Input: return "error: Ошибка ввода \"" + name + "\"";
        case Range: return "error: Ошибка диапазона значений поля \"" + name + "\"";
        default: return "";
    }
}

// Runs one validator on a fresh field and a fresh recorder, so boxes and focus cannot leak from
// one case to the next. Success must be silent and leave the focus alone; a failure must show
// exactly one box.
template <typename Run>
void Check(const char* text, Outcome expected, Run run, bool focusExpected = true) {
    RecordingUi ui;
    Field field(text);
    const bool ok = run(ui, field);
    EXPECT_EQ(ok, expected == Ok) << "text '" << text << "'";
    if (expected == Ok) {
        EXPECT_TRUE(ui.Boxes().empty()) << text;
        EXPECT_FALSE(field.focused);
    } else {
        // Stops here on a wrong count, because the next check reads the first box.
        ASSERT_EQ(ui.Boxes().size(), 1u) << text;
        EXPECT_EQ(ui.Boxes()[0], Expected(expected, "Поле")) << text;
        EXPECT_EQ(field.focused, focusExpected) << text;
    }
}

TEST(FieldValidation, IntegerWithRange1To8) {
    // The whole text must be a number that fits 32 bits: "99999999999" does not and is an input
    // error, while "-2147483648" does and fails only against 1 to 8. Spaces alone are an input
    // error too, not an empty field.
    const struct {
        const char* text;
        Outcome outcome;
    } cases[] = {{"8", Ok}, {"1", Ok}, {"9", Range}, {"0", Range}, {"8.0", Input}, {"", Empty},
                 {"  ", Input}, {" 8", Input}, {"99999999999", Input}, {"-2147483648", Range}, {"+3", Ok}};
    for (const auto& c : cases) {
        // A value outside 1 to 8, so it cannot be mistaken for an accepted result.
        std::int32_t value = -7;
        Check(c.text, c.outcome, [&](UserInterface& ui, EditField& f) {
            return GetEditValueInteger(ui, f, "Поле", true, 1, 8, value);
        });
        if (c.outcome != Ok) {
            EXPECT_EQ(value, -7) << "value untouched on failure";
        }
    }
}

TEST(FieldValidation, UnsignedWithAndWithoutRange) {
    // "4294967296" is one above the 32-bit maximum and is a range error even with the range check
    // off. "-1" is an input error without the check but a range error with it.
    const struct {
        const char* text;
        bool range;
        Outcome outcome;
    } cases[] = {{"4294967295", false, Ok}, {"4294967296", false, Range}, {"-1", false, Input},
                 {"-1", true, Range},       {"0", false, Ok},             {"12a", false, Input},
                 {"4294967294", true, Ok},  {"4294967295", true, Range}};
    for (const auto& c : cases) {
        std::uint32_t value = 0;
        Check(c.text, c.outcome, [&](UserInterface& ui, EditField& f) {
            return GetEditValueDWORD(ui, f, "Поле", c.range, 0, 4294967294u, value);
        });
    }
    std::uint32_t value = 0;
    // The last argument turns off the focus change; the message box still appears.
    Check("x", Input, [&](UserInterface& ui, EditField& f) {
        return GetEditValueDWORD_Ex(ui, f, "Поле", true, 0, 10, value, false);
    }, false);
}

TEST(FieldValidation, DoubleTakesCommaOrPointButNotBoth) {
    // Both limits are accepted, 0.9 and 1.1. An exponent is allowed, but "inf", hexadecimal and
    // inner spaces are not. The value column counts only for the Ok rows.
    const struct {
        const char* text;
        Outcome outcome;
        double value;
    } cases[] = {{"0.9", Ok, 0.9},   {"1,1", Ok, 1.1},  {"1.1", Ok, 1.1},     {"1.11", Range, 0},
                 {"1.0,5", Input, 0}, {"1e0", Ok, 1.0}, {"inf", Input, 0},    {"0x1", Input, 0},
                 {"-", Input, 0},     {"", Empty, 0},   {"1 000", Input, 0}};
    for (const auto& c : cases) {
        double value = 0;
        Check(c.text, c.outcome, [&](UserInterface& ui, EditField& f) {
            return GetEditValueDouble(ui, f, "Поле", true, 0.9, 1.1, value);
        });
        if (c.outcome == Ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace lumenor::test
