/*
 * Keeps a column of values in two parallel arrays, one type-code byte and 64 bits of value per
 * entry. Encode packs a value into that pair, or moves the whole TVariant into FWide and stores
 * its slot index instead, and At reverses this. Put and Delete call Release first, so that a
 * dropped entry's slot goes to FFreeWide, where a later Encode finds it.
 */
#include "StrList.h"

#include <bit>
#include <utility>

namespace lumenor {

void TStrList::SetDataType(int type) {
    Clear();
    FDataType = type;
}

void TStrList::Clear() {
    FKinds.clear();
    FBits.clear();
    FWide.clear();
    FFreeWide.clear();
}

std::size_t TStrList::StorageBytes() const {
    std::size_t bytes = FKinds.capacity() + FBits.capacity() * sizeof(std::uint64_t) +
                        FWide.capacity() * sizeof(TVariant) + FFreeWide.capacity() * sizeof(std::uint64_t);
    for (const TVariant& v : FWide) bytes += v.Text().capacity();
    return bytes;
}

void TStrList::Encode(TVariant&& value, std::uint8_t& kind, std::uint64_t& bits) {
    const int type = value.Type();
    kind = static_cast<std::uint8_t>(type);
    if (type == dtString) {
        if (value.Text().empty() && value.IntValue() == 0 && value.FloatValue() == 0) {
            bits = 0;
            return;
        }
    } else if (IsFloatType(type)) {
        // The trip through double must give the same value back: 0.5 fits into bits, while NaN
        // goes to FWide because it compares unequal to itself.
        const double narrow = static_cast<double>(value.FloatValue());
        if (value.IntValue() == 0 && static_cast<long double>(narrow) == value.FloatValue()) {
            bits = std::bit_cast<std::uint64_t>(narrow);
            return;
        }
    } else if (value.FloatValue() == 0 && value.Text().empty() && type >= 0 && type < Wide) {
        // The cast keeps all 64 bits, so -1 is stored as 2^64-1 and At turns it back into -1.
        // Codes from Wide up are excluded because At would take them for the marker.
        bits = static_cast<std::uint64_t>(value.IntValue());
        return;
    }
    kind = Wide;
    if (FFreeWide.empty()) {
        bits = FWide.size();
        FWide.push_back(std::move(value));
    } else {
        bits = FFreeWide.back();
        FFreeWide.pop_back();
        FWide[bits] = std::move(value);
    }
}

TVariant TStrList::At(int index) const {
    const std::uint8_t kind = FKinds[index];
    const std::uint64_t bits = FBits[index];
    if (kind == Wide) return FWide[bits];
    if (kind == dtString) return TVariant::String({});
    if (IsFloatType(kind)) return TVariant::Floating(kind, std::bit_cast<double>(bits));
    return TVariant::Whole(kind, static_cast<std::int64_t>(bits));
}

void TStrList::Release(int index) {
    if (FKinds[index] != Wide) return;
    // The slot is emptied but not erased: erasing would shift the slots behind it and break the
    // indexes other entries hold in FBits.
    FWide[FBits[index]] = TVariant{};
    FFreeWide.push_back(FBits[index]);
}

void TStrList::Put(int index, TVariant value) {
    Release(index);
    Encode(std::move(value), FKinds[index], FBits[index]);
}

void TStrList::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    Release(index);
    FKinds.erase(FKinds.begin() + index);
    FBits.erase(FBits.begin() + index);
}

void TStrList::Exchange(int a, int b) {
    if (a < 0 || b < 0 || a >= Count() || b >= Count()) return;
    std::swap(FKinds[a], FKinds[b]);
    std::swap(FBits[a], FBits[b]);
}

void TStrList::Insert(int index, TVariant value) {
    if (index < 0 || index > Count()) return;
    std::uint8_t kind = 0;
    std::uint64_t bits = 0;
    Encode(std::move(value), kind, bits);
    FKinds.insert(FKinds.begin() + index, kind);
    FBits.insert(FBits.begin() + index, bits);
}

}  // namespace lumenor
