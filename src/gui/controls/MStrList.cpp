// Typed reading and overwriting of single entries of a TStrList.
#include "StrList.h"

namespace lumenor {
namespace {

// Code 8 is only a second name of code 7, so a list of either type serves both.
int Canonical(int type) { return type == dtReal ? dtSingle : type; }

}  // namespace

// The requested type must be the list's own, apart from the two names of the 32-bit float. A list
// of dtInteger therefore refuses a read as dtByte, even where the number would fit.
bool TStrList::Accepts(int index, int type) const {
    return index >= 0 && index < Count() && IsKnownDataType(type) &&
           Canonical(FDataType) == Canonical(type);
}

bool TStrList::ReadAs(int index, int type, TVariant& out) const {
    // The order matters: At is reached only with an index that Accepts has checked.
    return Accepts(index, type) && At(index).ConvertTo(type, out);
}

void TStrList::Overwrite(int index, int type, TVariant value) {
    TVariant converted;
    // Converts to the list's own code, not to the caller's, so a dtReal list keeps storing dtReal
    // when written as dtSingle. If the check or the conversion fails, the entry stays as it was.
    if (Accepts(index, type) && value.ConvertTo(FDataType, converted)) Put(index, std::move(converted));
}

std::uint8_t TStrList::GetByte(int i) const {
    TVariant v;
    // A refused read gives 0, which a caller cannot tell from a stored 0; the other numeric
    // getters do the same.
    return ReadAs(i, dtByte, v) ? static_cast<std::uint8_t>(v.IntValue()) : 0;
}

std::int8_t TStrList::GetShortInt(int i) const {
    TVariant v;
    return ReadAs(i, dtShortInt, v) ? static_cast<std::int8_t>(v.IntValue()) : 0;
}

std::uint16_t TStrList::GetWord(int i) const {
    TVariant v;
    return ReadAs(i, dtWord, v) ? static_cast<std::uint16_t>(v.IntValue()) : 0;
}

std::int16_t TStrList::GetSmallInt(int i) const {
    TVariant v;
    return ReadAs(i, dtSmallInt, v) ? static_cast<std::int16_t>(v.IntValue()) : 0;
}

std::uint32_t TStrList::GetDWORD(int i) const {
    TVariant v;
    return ReadAs(i, dtDWord, v) ? static_cast<std::uint32_t>(v.IntValue()) : 0;
}

std::int32_t TStrList::GetInteger(int i) const {
    TVariant v;
    return ReadAs(i, dtInteger, v) ? static_cast<std::int32_t>(v.IntValue()) : 0;
}

float TStrList::GetSingle(int i) const {
    TVariant v;
    // Serves dtReal lists as well, since Accepts treats both codes as one.
    return ReadAs(i, dtSingle, v) ? static_cast<float>(v.FloatValue()) : 0;
}

double TStrList::GetDouble(int i) const {
    TVariant v;
    return ReadAs(i, dtDouble, v) ? static_cast<double>(v.FloatValue()) : 0;
}

long double TStrList::GetExtended(int i) const {
    TVariant v;
    return ReadAs(i, dtExtended, v) ? v.FloatValue() : 0;
}

std::int64_t TStrList::GetComp(int i) const {
    TVariant v;
    return ReadAs(i, dtComp, v) ? v.IntValue() : 0;
}

TCurrency TStrList::GetCurrency(int i) const {
    TVariant v;
    // The integer already counts ten-thousandths and is wrapped without scaling: 12500 stands for
    // 1.25.
    return ReadAs(i, dtCurrency, v) ? TCurrency{v.IntValue()} : TCurrency{};
}

TDateTime TStrList::GetDateTime(int i) const {
    TVariant v;
    // The 0 of a refused read is itself a date, 30 December 1899 at midnight.
    return ReadAs(i, dtDateTime, v) ? static_cast<TDateTime>(v.FloatValue()) : 0;
}

std::string TStrList::GetString(int i) const {
    TVariant v;
    return ReadAs(i, dtString, v) ? v.Text() : std::string{};
}

bool TStrList::GetBoolean(int i) const {
    TVariant v;
    // A refused read gives false, the same as a stored false.
    return ReadAs(i, dtBoolean, v) && v.IntValue() != 0;
}

}  // namespace lumenor
