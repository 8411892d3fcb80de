#pragma once
// Data-type codes shared by the typed string list, the row table and the list view's columns.

namespace lumenor {

inline constexpr int dtNone = 0;
inline constexpr int dtByte = 1;       // unsigned 8-bit
inline constexpr int dtShortInt = 2;   // signed 8-bit
inline constexpr int dtWord = 3;       // unsigned 16-bit
inline constexpr int dtSmallInt = 4;   // signed 16-bit
inline constexpr int dtDWord = 5;      // unsigned 32-bit
inline constexpr int dtInteger = 6;    // signed 32-bit
inline constexpr int dtSingle = 7;     // 32-bit floating point
inline constexpr int dtReal = 8;       // second name of dtSingle
inline constexpr int dtDouble = 9;     // 64-bit floating point
inline constexpr int dtExtended = 10;  // 80-bit extended floating point
inline constexpr int dtComp = 11;      // 64-bit signed integer
inline constexpr int dtCurrency = 12;  // 64-bit integer of ten-thousandths
inline constexpr int dtDateTime = 13;  // days since 30 December 1899, time as the fraction
inline constexpr int dtString = 14;
inline constexpr int dtBoolean = 15;

inline constexpr bool IsKnownDataType(int type) { return type >= dtByte && type <= dtBoolean; }
inline constexpr bool IsIntegerType(int type) {
    return (type >= dtByte && type <= dtInteger) || type == dtComp;
}
inline constexpr bool IsFloatType(int type) {
    return (type >= dtSingle && type <= dtExtended) || type == dtDateTime;
}

}  // namespace lumenor
