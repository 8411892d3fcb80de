#pragma once
// Typed values from edit fields: each validator reads the field's text, converts it, optionally
// checks an inclusive range, and on failure shows one message naming the field and focuses it.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/UserInterface.h"

namespace lumenor {

// The little a validator needs of an edit field, so widgets and command-line arguments share it.
class EditField {
public:
    virtual ~EditField() = default;
    virtual std::string Text() const = 0;
    virtual void SetFocus() = 0;
};

// A field that is only a text (command-line arguments); focusing it does nothing.
class TextField : public EditField {
public:
    explicit TextField(std::string text) : text_(std::move(text)) {}
    std::string Text() const override { return text_; }
    void SetFocus() override {}

private:
    std::string text_;
};

std::string EmptyFieldMessage(std::string_view name);
std::string InputErrorMessage(std::string_view name);
std::string RangeErrorMessage(std::string_view name);

// What GetEditValueInteger says of text when it refuses it, empty when value took it: the same rule
// for a field that is checked before anything is shown (a settings file's value).
std::string IntegerRefusal(std::string_view text, std::string_view ErrMsg, bool bMinMax, std::int32_t Min,
                           std::int32_t Max, std::int32_t& Value);

bool GetEditValueInteger(UserInterface& ui, EditField& E, std::string_view ErrMsg, bool bMinMax,
                         std::int32_t Min, std::int32_t Max, std::int32_t& Value);
bool GetEditValueDWORD(UserInterface& ui, EditField& E, std::string_view ErrMsg, bool bMinMax,
                       std::uint32_t Min, std::uint32_t Max, std::uint32_t& Value);
bool GetEditValueDWORD_Ex(UserInterface& ui, EditField& E, std::string_view ErrMsg, bool bMinMax,
                          std::uint32_t Min, std::uint32_t Max, std::uint32_t& Value, bool bFocus);
// A comma anywhere in the text makes it the decimal separator for this one conversion.
bool GetEditValueDouble(UserInterface& ui, EditField& E, std::string_view ErrMsg, bool bMinMax,
                        double Min, double Max, double& Value);

// Whole-text floating-point conversion with the given decimal separator, never the locale's.
bool ParseDouble(std::string_view text, char separator, double& value);

}  // namespace lumenor
