/*
 * Works on date/time values through a mask, without any widget. Splitting pairs the fields of the
 * mask with those of the shown text by their order, which gives each piece of text its kind
 * letter. Stepping and typing share one path: decode the value, change a single part, then encode
 * only the date half or the time half again.
 */
#include "DateTimeMask.h"

#include <algorithm>
#include <cctype>

namespace lumenor {
namespace {

constexpr int MaxYear = 9999;
constexpr int YearAfterMax = 1900;

bool IsSeparator(char c, char dateSeparator, char timeSeparator) {
    return c == '-' || c == '.' || c == '/' || c == ':' || c == dateSeparator || c == timeSeparator;
}

struct Span {
    int start, length;
};

// Gives the runs between separators. The loop goes one past the end so that the end of the text
// closes the last run, and neighbouring separators yield no empty run: "12.05." gives {0, 2} and
// {3, 2}.
std::vector<Span> Spans(const std::string& text, char dateSeparator, char timeSeparator) {
    std::vector<Span> spans;
    int start = 0;
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        if (i < static_cast<int>(text.size()) && !IsSeparator(text[i], dateSeparator, timeSeparator)) continue;
        if (i > start) spans.push_back({start, i - start});
        start = i + 1;
    }
    return spans;
}

int Wrap(int value, int low, int high) {
    const int span = high - low + 1;
    // The remainder of a negative number is negative in C++, hence the second one: month 0 in 1 to
    // 12 gives -1, then 11, then 12.
    return ((value - low) % span + span) % span + low;
}

void ClampDay(DateTimeParts& p) { p.day = std::min(p.day, std::max(1, DaysInMonth(p.year, p.month))); }

bool Encode(char kind, const DateTimeParts& p, TDateTime& out) {
    return IsDateField(kind) ? TryEncodeDate(p.year, p.month, p.day, out)
                             : TryEncodeTime(p.hour, p.minute, p.second, 0, out);
}

struct StepRule {
    char kind;
    void (*step)(DateTimeParts&, int delta);
};

constexpr StepRule StepRules[] = {
    {'d',
     [](DateTimeParts& p, int delta) {
         const int length = DaysInMonth(p.year, p.month);
         p.day += delta;
         // The day turns round within its month and leaves the month alone: in January 31 goes up
         // to 1, and 1 goes down to 31.
         if (p.day > length) p.day = 1;
         if (p.day < 1) p.day = length;
     }},
    {'m',
     [](DateTimeParts& p, int delta) {
         p.month = Wrap(p.month + delta, 1, 12);
         // The new month may be shorter: 31 January 2023 stepped up becomes 28 February.
         ClampDay(p);
     }},
    {'y',
     [](DateTimeParts& p, int delta) {
         p.year += delta;
         // The two ends differ: 9999 goes on to 1900, while year 1 stays at 1 when stepped down.
         if (p.year > MaxYear) p.year = YearAfterMax;
         if (p.year < 1) p.year = 1;
     }},
    {'h', [](DateTimeParts& p, int delta) { p.hour = Wrap(p.hour + delta, 0, 23); }},
    {'n', [](DateTimeParts& p, int delta) { p.minute = Wrap(p.minute + delta, 0, 59); }},
    {'s', [](DateTimeParts& p, int delta) { p.second = Wrap(p.second + delta, 0, 59); }},
};

int* FieldOf(DateTimeParts& p, char kind) {
    switch (kind) {
        case 'd': return &p.day;
        case 'm': return &p.month;
        case 'y': return &p.year;
        case 'h': return &p.hour;
        case 'n': return &p.minute;
        case 's': return &p.second;
        default: return nullptr;
    }
}

}  // namespace

std::string FormatMasked(const std::string& mask, TDateTime value, char dateSeparator, char timeSeparator) {
    std::string pattern = mask;
    for (char& c : pattern) {
        // One pass with an else, so that a "/" replaced by ":" is not replaced again by the time
        // separator.
        if (c == '/') c = dateSeparator;
        else if (c == ':') c = timeSeparator;
    }
    return FormatDateTime(pattern, value);
}

std::vector<TMaskField> SplitFields(const std::string& text, const std::string& mask, char dateSeparator,
                                    char timeSeparator) {
    // The mask is split at its placeholders, the text at the real separators. With "dd/mm/yyyy"
    // and "05.11.2024" the fields are d at 0, m at 3 and y at 6.
    const auto maskSpans = Spans(mask, '/', ':');
    // Without a text (a value that does not format) the mask's own layout serves.
    const auto textSpans = text.empty() ? maskSpans : Spans(text, dateSeparator, timeSeparator);
    std::vector<TMaskField> fields;
    for (std::size_t i = 0; i < std::min(maskSpans.size(), textSpans.size()); ++i) {
        const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(mask[maskSpans[i].start])));
        // Skipping a field of another kind does not shift the later ones, as both lists share the
        // index i.
        if (std::string_view("dmyhns").find(kind) == std::string_view::npos) continue;
        fields.push_back({kind, textSpans[i].start, textSpans[i].length});
        if (static_cast<int>(fields.size()) == MaxMaskFields) break;
    }
    return fields;
}

bool IsDateField(char kind) { return kind == 'd' || kind == 'm' || kind == 'y'; }

int FieldDigits(char kind) { return kind == 'y' ? 4 : 2; }

int FieldLimit(char kind, TDateTime value) {
    DateTimeParts p;
    // A value that does not decode has no month to measure, so 31 is allowed.
    if (kind == 'd') return DecodeDateTime(value, p) ? DaysInMonth(p.year, p.month) : 31;
    if (kind == 'm') return 12;
    if (kind == 'y') return MaxYear;
    return kind == 'h' ? 23 : 59;
}

int TypedYear(int typed) {
    // 29 gives 2029, 30 gives 1930 and 100 stays 100.
    if (typed < 30) return 2000 + typed;
    if (typed < 100) return 1900 + typed;
    return typed;
}

bool StepField(TDateTime value, char kind, int delta, TDateTime& out) {
    DateTimeParts p;
    if (!DecodeDateTime(value, p)) return false;
    const auto rule = std::find_if(std::begin(StepRules), std::end(StepRules),
                                   [kind](const StepRule& r) { return r.kind == kind; });
    if (rule == std::end(StepRules)) return false;
    rule->step(p, delta);
    return Encode(kind, p, out);
}

bool PutField(TDateTime value, char kind, int number, TDateTime& out) {
    DateTimeParts p;
    // The pointer goes into p, which decoding then fills in place, so the number must be stored
    // only after that.
    int* field = FieldOf(p, kind);
    if (!DecodeDateTime(value, p) || field == nullptr) return false;
    *field = number;
    // A new month or year can shorten the month: 29 February 2024 with 2023 typed becomes the
    // 28th. A typed day goes to the encoder as it is.
    if (IsDateField(kind) && kind != 'd') ClampDay(p);
    return Encode(kind, p, out);
}

}  // namespace lumenor
