#pragma once
// One column of the typed row table: an ordered list of values that all have one data type.
// Appending and inserting take any value; typed reading and overwriting need the list's own
// type and give 0, empty text or false (reading) or change nothing (writing) otherwise.
// A list view may hold a hundred thousand rows of a dozen columns, so an entry is kept in
// 9 bytes (its type code and 8 bytes of value); only texts and floating values that a double
// cannot hold exactly live in a side store.
#include <cstdint>
#include <string>
#include <vector>

#include "Variant.h"

namespace lumenor {

class TStrList {
public:
    int DataType() const { return FDataType; }
    // Clears the list first: a type only ever changes on an empty list.
    void SetDataType(int type);

    int Count() const { return static_cast<int>(FKinds.size()); }
    void Clear();
    void Delete(int index);
    void Exchange(int a, int b);

    // Untyped access for the row table.
    void Add(TVariant value) { Insert(Count(), std::move(value)); }
    void Insert(int index, TVariant value);  // before entry index; index == Count appends
    // The entry converted to the list's type; false for a bad index or a failed conversion.
    bool Read(int index, TVariant& out) const { return ReadAs(index, FDataType, out); }
    void Write(int index, TVariant value) { Overwrite(index, FDataType, std::move(value)); }
    // Bytes the entries take, for the memory figures.
    std::size_t StorageBytes() const;

    // Appending (unit StrList).
    void AddByte(std::uint8_t v) { Add(TVariant::Byte(v)); }
    void AddShortInt(std::int8_t v) { Add(TVariant::ShortInt(v)); }
    void AddWord(std::uint16_t v) { Add(TVariant::Word(v)); }
    void AddSmallInt(std::int16_t v) { Add(TVariant::SmallInt(v)); }
    void AddDWORD(std::uint32_t v) { Add(TVariant::DWord(v)); }
    void AddInteger(std::int32_t v) { Add(TVariant::Integer(v)); }
    void AddSingle(float v) { Add(TVariant::Single(v)); }
    void AddReal(float v) { Add(TVariant::Real(v)); }
    void AddDouble(double v) { Add(TVariant::Double(v)); }
    void AddExtended(long double v) { Add(TVariant::Extended(v)); }
    void AddComp(std::int64_t v) { Add(TVariant::Comp(v)); }
    void AddCurrency(TCurrency v) { Add(TVariant::Currency(v)); }
    void AddDateTime(TDateTime v) { Add(TVariant::DateTime(v)); }
    void AddString(std::string v) { Add(TVariant::String(std::move(v))); }
    void AddBoolean(bool v) { Add(TVariant::Boolean(v)); }

    // Inserting before entry index (unit StrList).
    void InsByte(int i, std::uint8_t v) { Insert(i, TVariant::Byte(v)); }
    void InsShortInt(int i, std::int8_t v) { Insert(i, TVariant::ShortInt(v)); }
    void InsWord(int i, std::uint16_t v) { Insert(i, TVariant::Word(v)); }
    void InsSmallInt(int i, std::int16_t v) { Insert(i, TVariant::SmallInt(v)); }
    void InsDWORD(int i, std::uint32_t v) { Insert(i, TVariant::DWord(v)); }
    void InsInteger(int i, std::int32_t v) { Insert(i, TVariant::Integer(v)); }
    void InsSingle(int i, float v) { Insert(i, TVariant::Single(v)); }
    void InsReal(int i, float v) { Insert(i, TVariant::Real(v)); }
    void InsDouble(int i, double v) { Insert(i, TVariant::Double(v)); }
    void InsExtended(int i, long double v) { Insert(i, TVariant::Extended(v)); }
    void InsComp(int i, std::int64_t v) { Insert(i, TVariant::Comp(v)); }
    void InsCurrency(int i, TCurrency v) { Insert(i, TVariant::Currency(v)); }
    void InsDateTime(int i, TDateTime v) { Insert(i, TVariant::DateTime(v)); }
    void InsString(int i, std::string v) { Insert(i, TVariant::String(std::move(v))); }
    void InsBoolean(int i, bool v) { Insert(i, TVariant::Boolean(v)); }

    // Typed reading and overwriting of one entry (unit MStrList). Real goes through Single.
    std::uint8_t GetByte(int i) const;
    std::int8_t GetShortInt(int i) const;
    std::uint16_t GetWord(int i) const;
    std::int16_t GetSmallInt(int i) const;
    std::uint32_t GetDWORD(int i) const;
    std::int32_t GetInteger(int i) const;
    float GetSingle(int i) const;
    float GetReal(int i) const { return GetSingle(i); }
    double GetDouble(int i) const;
    long double GetExtended(int i) const;
    std::int64_t GetComp(int i) const;
    TCurrency GetCurrency(int i) const;
    TDateTime GetDateTime(int i) const;
    std::string GetString(int i) const;
    bool GetBoolean(int i) const;

    void SetByte(int i, std::uint8_t v) { Overwrite(i, dtByte, TVariant::Byte(v)); }
    void SetShortInt(int i, std::int8_t v) { Overwrite(i, dtShortInt, TVariant::ShortInt(v)); }
    void SetWord(int i, std::uint16_t v) { Overwrite(i, dtWord, TVariant::Word(v)); }
    void SetSmallInt(int i, std::int16_t v) { Overwrite(i, dtSmallInt, TVariant::SmallInt(v)); }
    void SetDWORD(int i, std::uint32_t v) { Overwrite(i, dtDWord, TVariant::DWord(v)); }
    void SetInteger(int i, std::int32_t v) { Overwrite(i, dtInteger, TVariant::Integer(v)); }
    void SetSingle(int i, float v) { Overwrite(i, dtSingle, TVariant::Single(v)); }
    void SetReal(int i, float v) { SetSingle(i, v); }
    void SetDouble(int i, double v) { Overwrite(i, dtDouble, TVariant::Double(v)); }
    void SetExtended(int i, long double v) { Overwrite(i, dtExtended, TVariant::Extended(v)); }
    void SetComp(int i, std::int64_t v) { Overwrite(i, dtComp, TVariant::Comp(v)); }
    void SetCurrency(int i, TCurrency v) { Overwrite(i, dtCurrency, TVariant::Currency(v)); }
    void SetDateTime(int i, TDateTime v) { Overwrite(i, dtDateTime, TVariant::DateTime(v)); }
    void SetString(int i, std::string v) { Overwrite(i, dtString, TVariant::String(std::move(v))); }
    void SetBoolean(int i, bool v) { Overwrite(i, dtBoolean, TVariant::Boolean(v)); }

private:
    bool Accepts(int index, int type) const;
    bool ReadAs(int index, int type, TVariant& out) const;
    void Overwrite(int index, int type, TVariant value);

    // Entry i: FKinds[i] is its type code, with Wide set when FBits[i] is an index into FWide;
    // otherwise FBits[i] holds the whole number or the double's bits.
    static constexpr std::uint8_t Wide = 0x80;
    TVariant At(int index) const;
    void Put(int index, TVariant value);  // overwrites an existing entry
    void Encode(TVariant&& value, std::uint8_t& kind, std::uint64_t& bits);
    void Release(int index);  // gives a side-store slot back

    int FDataType = dtNone;
    std::vector<std::uint8_t> FKinds;
    std::vector<std::uint64_t> FBits;
    std::vector<TVariant> FWide;
    std::vector<std::uint64_t> FFreeWide;
};

}  // namespace lumenor
