#pragma once
// The rules of the date/time field that do not depend on a widget: formatting through a mask,
// splitting the text into fields, stepping a field and putting a typed number into it.
#include <string>
#include <vector>

#include "base/DateTime.h"

namespace lumenor {

// One editable field of a masked text: kind d, m, y (date) or h, n, s (time).
struct TMaskField {
    char Kind = 0;
    int Start = 0;   // character position in the shown text
    int Length = 0;  // characters
};

inline constexpr int MaxMaskFields = 4;

// The value formatted with the mask; "/" stands for the date and ":" for the time separator.
std::string FormatMasked(const std::string& mask, TDateTime value, char dateSeparator, char timeSeparator);
// Fields of the shown text, split at "-", ".", "/" and ":" (and the two separators), each named
// by the mask letter at the start of the mask's field of the same number.
std::vector<TMaskField> SplitFields(const std::string& text, const std::string& mask, char dateSeparator,
                                    char timeSeparator);

bool IsDateField(char kind);
// Digits that complete a field: four for the year, two for the others.
int FieldDigits(char kind);
// The largest number a typed field accepts: the month's length for the day, 12, 23, 59, 59.
int FieldLimit(char kind, TDateTime value);
// Typed year digits: below 30 in this century, 30 to 99 in the last, others as typed.
int TypedYear(int typed);

// Steps a field by +1 or -1 with its wrap rules. A date field keeps only the date, a time field
// only the time. False when the result cannot be encoded.
bool StepField(TDateTime value, char kind, int delta, TDateTime& out);
// Puts a number into a field; a day beyond the month's length becomes its last day.
bool PutField(TDateTime value, char kind, int number, TDateTime& out);

}  // namespace lumenor
