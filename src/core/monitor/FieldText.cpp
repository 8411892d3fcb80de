/*
 * Turns the raw data of a command into named, readable values by walking a layout of field specs.
 * DescribeFields wraps the input in a Reader and sends each spec to the function for its kind:
 * compound kinds work out their own positions, some from masks or sizes in the data, and the rest
 * go through Simple and SimpleText. Results are appended to the caller's vector through
 * Reader::Emit, which is where secret values are replaced. Reader's byte access is unchecked, so
 * the data must be tested with Has before it is read.
 */
#include "monitor/FieldText.h"

#include <array>
#include <bit>
#include <cstdio>
#include <string>

#include "base/DateTime.h"
#include "base/NumberFormat.h"
#include "meter/Encodings.h"

namespace lumenor {
namespace {

using Out = std::vector<DescribedField>;

std::string Two(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", v);
    return text;
}

std::string DayMonth(int day, int month) { return Two(day) + "." + Two(month); }
std::string Dmy(int day, int month, int year) { return DayMonth(day, month) + "." + std::to_string(year); }
std::string Hm(int hour, int minute) { return Two(hour) + ":" + Two(minute); }
std::string Hms(int hour, int minute, int second) { return Hm(hour, minute) + ":" + Two(second); }

std::string WithUnit(std::string value, std::string_view unit) {
    if (!unit.empty()) value.append(" ").append(unit);
    return value;
}

std::string Join(const std::vector<std::string>& parts, std::string_view empty) {
    if (parts.empty()) return std::string(empty);
    std::string text = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) text.append(", ").append(parts[i]);
    return text;
}

// Holds the FieldData by reference, so the data must outlive the reader.
class Reader {
public:
    explicit Reader(const FieldData& in) : in_(in) {}

    std::size_t Size() const { return in_.Data.size(); }
    // A size of 0 is never held, so a spec without a size yields no field, and loops that test Has
    // with their own step cannot stall.
    bool Has(std::size_t from, std::size_t size) const { return size > 0 && from + size <= Size(); }
    int Byte(std::size_t pos) const { return in_.Data[pos]; }
    // Starts at the last byte so that the first ends up lowest: bytes 34 12 give 0x1234. The
    // caller must have checked the range, and with more than 8 bytes the highest ones would be
    // shifted out.
    std::uint64_t Value(std::size_t from, std::size_t size) const {
        std::uint64_t v = 0;
        for (std::size_t i = size; i-- > 0;) v = v << 8 | in_.Data[from + i];
        return v;
    }
    bool Secret(std::size_t from, std::size_t size) const {
        for (std::size_t i = from; i < from + size && i < in_.Secret.size(); ++i)
            if (in_.Secret[i]) return true;
        return false;
    }
    std::span<const std::uint8_t> Request() const { return in_.Request; }

    // One field of the given bytes; a secret byte among them hides the whole value.
    void Emit(Out& out, std::string name, std::size_t from, std::size_t size, const std::string& value) const {
        out.push_back({std::move(name), Secret(from, size) ? "**" : value});
    }

private:
    const FieldData& in_;
};

// Shifts first and masks after, so Width counts from the shifted position; Width 0 keeps
// everything above the shift. Byte 0xB4 with Shift 4 and Width 2 gives 0xB, then 3.
std::uint64_t Picked(const FieldSpec& f, const Reader& r, std::size_t at) {
    std::uint64_t raw = r.Value(at, f.Size) >> f.Shift;
    if (f.Width) raw &= (std::uint64_t{1} << f.Width) - 1;
    return raw;
}

std::string NumberText(const FieldSpec& f, const Reader& r, std::size_t at) {
    // Base is added to the raw value before scaling: raw 2305 with Base 0, Scale 0.1 and one
    // decimal becomes 230.5 under the pattern "0.0".
    const std::uint64_t v = Picked(f, r, at) + static_cast<std::uint64_t>(f.Base);
    if (f.Scale == 1 && f.Decimals == 0) return WithUnit(std::to_string(v), f.Unit);
    const std::string pattern = f.Decimals > 0 ? "0." + std::string(static_cast<std::size_t>(f.Decimals), '0') : "0";
    return WithUnit(FormatFloat(pattern, static_cast<double>(v) * f.Scale), f.Unit);
}

// Most significant byte first, in groups of four digits from the left: bytes 78 56 34 12 read
// "1234 5678".
std::string HexText(const Reader& r, std::size_t at, std::size_t size) {
    std::string digits;
    for (std::size_t i = size; i-- > 0;) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned>(r.Byte(at + i)));
        digits += pair;
    }
    std::string text;
    for (std::size_t i = 0; i < digits.size(); i += 4) {
        if (!text.empty()) text += ' ';
        text += digits.substr(i, 4);
    }
    return text;
}

std::string BytesText(const Reader& r, std::size_t at, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i ? " %02X" : "%02X", static_cast<unsigned>(r.Byte(at + i)));
        text += pair;
    }
    return text;
}

std::string EnumText(const FieldSpec& f, std::uint64_t v) {
    // A value past the table or with an empty name falls back to its number, so unknown codes
    // still show.
    if (v < f.Names.size() && !f.Names[v].empty()) return std::string(f.Names[v]);
    return std::to_string(v);
}

std::string FlagsText(std::span<const std::string_view> names, std::uint64_t bits, std::size_t count) {
    std::vector<std::string> set;
    for (std::size_t b = 0; b < count; ++b) {
        if (!(bits >> b & 1)) continue;
        // A set bit beyond the names is shown by number, while one whose name is empty is dropped;
        // if only such bits are set the text is "нет".
        if (b >= names.size())
            set.push_back("бит " + std::to_string(b));
        else if (!names[b].empty())
            set.emplace_back(names[b]);
    }
    return Join(set, "нет");
}

std::string SummerWinterText(std::uint16_t word) {
    const SummerWinterDate d = DecodeSummerWinter(word);
    return d.NoChange ? "без перехода" : DayMonth(d.Day, d.Month) + " " + Two(d.Hour) + " ч.";
}

std::string HolidayText(std::uint16_t word) {
    if (IsEmptyHolidaySlot(word)) return "пусто";
    const HolidayDate d = DecodeHolidayDate(word);
    return DayMonth(d.Day, d.Month);
}

std::string EnergyText(std::uint32_t dw, std::string_view unit) {
    // The register is BCD, so it has to be converted before formatting; an empty unit selects
    // kilowatt-hours.
    return WithUnit(FormatFloat("0.00", GetBCDValueDW(dw)), unit.empty() ? "кВт*ч" : unit);
}

std::string PackedText(std::uint32_t code) {
    const PackedDateTime p = DecodePackedDateTime(code);
    return Dmy(p.Day, p.Month, p.Year) + " " + Hms(p.Hour, p.Minute, p.Second);
}

// The day's 48 half-hour tariffs as zones: where a tariff begins, and which.
std::string ZonesText(const Reader& r, std::size_t at) {
    std::array<std::uint8_t, 18> packed;
    for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<std::uint8_t>(r.Byte(at + i));
    const std::array<std::uint8_t, 48> slots = UnpackTariffSlots(packed);
    std::vector<std::string> zones;
    // Slot 0 always opens a zone, and after that each change of tariff does. Slot k begins at k /
    // 2 hours, plus 30 minutes when k is odd: 14 slots of tariff 2 followed by tariff 1 give
    // "00:00 тариф 2, 07:00 тариф 1".
    for (int k = 0; k < 48; ++k)
        if (k == 0 || slots[k] != slots[k - 1])
            zones.push_back(Hm(k / 2, k % 2 * 30) + " тариф " + std::to_string(slots[k]));
    return Join(zones, "");
}

// The value of a field of fixed size at data position at.
std::string SimpleText(const FieldSpec& f, const Reader& r, std::size_t at) {
    // The fixed encodings read their own number of bytes whatever f.Size says, and Simple has
    // checked only f.Size. A spec's Size must therefore cover them: 6 for ClockDateTime, 5 for
    // HalfHourStart, 18 for TariffZones.
    auto b = [&](std::size_t i) { return r.Byte(at + i); };
    switch (f.Kind) {
        case FieldKind::Number: return NumberText(f, r, at);
        case FieldKind::Hex: return HexText(r, at, f.Size);
        case FieldKind::Bytes: return BytesText(r, at, f.Size);
        case FieldKind::Enum: return EnumText(f, Picked(f, r, at));
        case FieldKind::Flags: return FlagsText(f.Names, Picked(f, r, at), 8 * f.Size);
        case FieldKind::Date: return Dmy(b(2), b(1), 2000 + b(0));
        case FieldKind::ClockDateTime: return Dmy(b(5), b(4), 2000 + b(3)) + " " + Hms(b(2), b(1), b(0));
        case FieldKind::ClockTime: return Hms(b(2), b(1), b(0));
        case FieldKind::HalfHourStart: return Dmy(b(4), b(3), 2000 + b(2)) + " " + Hm(b(1), b(0));
        case FieldKind::PackedDateTime: return PackedText(static_cast<std::uint32_t>(r.Value(at, 4)));
        case FieldKind::MonthYear: return Two(b(0)) + "." + std::to_string(2000 + b(1));
        case FieldKind::SummerWinter: return SummerWinterText(static_cast<std::uint16_t>(r.Value(at, 2)));
        case FieldKind::HolidayDate: return HolidayText(static_cast<std::uint16_t>(r.Value(at, 2)));
        case FieldKind::Energy: return EnergyText(static_cast<std::uint32_t>(r.Value(at, 4)), f.Unit);
        case FieldKind::TariffZones: return ZonesText(r, at);
        default: return BytesText(r, at, f.Size);
    }
}

void Simple(const FieldSpec& f, const Reader& r, std::size_t at, std::string name, Out& out) {
    if (r.Has(at, f.Size)) r.Emit(out, std::move(name), at, f.Size, SimpleText(f, r, at));
}

// The selector byte is shown as flags named after the items, and the items whose bits are set
// follow without gaps. With selector 0x05 and a 2-byte item 0, item 2 starts at Offset + 3 and
// item 1 is absent.
void SelectedFields(const FieldSpec& f, const Reader& r, Out& out) {
    if (!r.Has(f.Offset, 1)) return;
    const int selector = r.Byte(f.Offset);
    std::vector<std::string_view> names;
    for (const FieldSpec& item : f.Items) names.push_back(item.Name);
    r.Emit(out, std::string(f.Name), f.Offset, 1, FlagsText(names, static_cast<std::uint64_t>(selector), 8));
    std::size_t pos = f.Offset + 1;
    for (std::size_t bit = 0; bit < f.Items.size(); ++bit) {
        if (!(selector >> bit & 1)) continue;
        Simple(f.Items[bit], r, pos, std::string(f.Items[bit].Name), out);
        // Advances even when the item was not held whole, so in a cut field a later item is not
        // read from the wrong place.
        pos += f.Items[bit].Size;
    }
}

void RepeatedFields(const FieldSpec& f, const Reader& r, Out& out) {
    // An item of size 0 would leave pos where it is and the loop below would never end.
    if (f.Items.empty() || f.Items[0].Size == 0) return;
    const FieldSpec& item = f.Items[0];
    // Size 0 means the repeats run to the end of the data; a trailing partial item is left out.
    const std::size_t end = f.Size ? f.Offset + f.Size : r.Size();
    int n = 1;
    for (std::size_t pos = f.Offset; pos + item.Size <= end; pos += item.Size, ++n)
        Simple(item, r, pos, std::string(f.Name) + " " + std::to_string(n), out);
}

// The registers of the request's tariff mask, then the sum when the request asked for it; without
// the request, the answer's own masks.
void RequestedRegisterFields(const FieldSpec& f, const Reader& r, Out& out) {
    const auto req = r.Request();
    const int tariffs = req.size() >= 1 ? req[0] : r.Has(0, 1) ? r.Byte(0) : 0;
    const int sum = req.size() >= 2 ? req[1] : r.Has(1, 1) ? r.Byte(1) : 0;
    // Registers are packed without gaps: mask 0x05 with the sum puts tariff 1 at Offset, tariff 3
    // at Offset + 4 and the sum at Offset + 8.
    std::size_t pos = f.Offset;
    for (int i = 0; i < 8; ++i) {
        if (!(tariffs >> i & 1)) continue;
        if (r.Has(pos, 4))
            r.Emit(out, "Тариф " + std::to_string(i + 1), pos, 4,
                   EnergyText(static_cast<std::uint32_t>(r.Value(pos, 4)), f.Unit));
        pos += 4;
    }
    if ((sum & 1) && r.Has(pos, 4))
        r.Emit(out, "Сумма", pos, 4, EnergyText(static_cast<std::uint32_t>(r.Value(pos, 4)), f.Unit));
}

void MonthRegisterFields(const FieldSpec& f, const Reader& r, Out& out) {
    if (!r.Has(0, 2)) return;
    const int tariffs = r.Byte(0), sum = r.Byte(1) & 1;
    // Every entry has the same length, set by the masks in bytes 0 and 1: month and year, then 4
    // bytes per register. Mask 0x03 with the sum gives 2 + 4 * 3 = 14.
    const std::size_t entry = 2 + 4 * static_cast<std::size_t>(std::popcount(static_cast<unsigned>(tariffs)) + sum);
    for (std::size_t pos = f.Offset; r.Has(pos, entry); pos += entry) {
        std::vector<std::string> parts;
        std::size_t reg = pos + 2;
        for (int i = 0; i < 8; ++i) {
            if (!(tariffs >> i & 1)) continue;
            parts.push_back("тариф " + std::to_string(i + 1) + ": " +
                            EnergyText(static_cast<std::uint32_t>(r.Value(reg, 4)), f.Unit));
            reg += 4;
        }
        if (sum) parts.push_back("сумма: " + EnergyText(static_cast<std::uint32_t>(r.Value(reg, 4)), f.Unit));
        const std::string month = Two(r.Byte(pos)) + "." + std::to_string(2000 + r.Byte(pos + 1));
        // The entry is emitted as one field, so a single secret byte hides every register of that
        // month.
        r.Emit(out, std::string(f.Name) + " " + month, pos, entry, Join(parts, "нет показаний"));
    }
}

void HalfHourFields(const FieldSpec& f, const Reader& r, Out& out) {
    const FieldSpec start{f.Name, f.Offset, 5, FieldKind::HalfHourStart};
    Simple(start, r, f.Offset, std::string(f.Name), out);
    if (!r.Has(f.Offset, 5)) return;
    const TDateTime first = EncodeDateTime(2000 + r.Byte(f.Offset + 2), r.Byte(f.Offset + 3), r.Byte(f.Offset + 4),
                                           r.Byte(f.Offset + 1), r.Byte(f.Offset), 0);
    int n = 0;
    for (std::size_t pos = f.Offset + 5; r.Has(pos, 2); pos += 2, ++n) {
        // A start that encodes to 0 gives no usable time, so the values are numbered instead.
        // Otherwise value n is labelled n half hours after the start: from 10:00 the third one, n
        // = 2, reads 11:00.
        const std::string name = first != 0 ? FormatDateTime("dd.mm.yyyy hh:nn", first + n * HalfHour)
                                            : "Срез " + std::to_string(n + 1);
        const auto value = static_cast<std::uint16_t>(r.Value(pos, 2));
        r.Emit(out, name, pos, 2, value == 0xFFFF ? "нет данных" : WithUnit(std::to_string(value), f.Unit));
    }
}

void YearDateFields(const FieldSpec& f, const Reader& r, Out& out) {
    if (!r.Has(0, 1)) return;
    // Byte 0 gives the first year only; each 4-byte entry is one year later, so 12 yields 2012,
    // 2013 and so on.
    int year = 2000 + r.Byte(0);
    for (std::size_t pos = f.Offset; r.Has(pos, 4); pos += 4, ++year)
        r.Emit(out, std::string(f.Name) + " " + std::to_string(year), pos, 4,
               "лето: " + SummerWinterText(static_cast<std::uint16_t>(r.Value(pos, 2))) +
                   ", зима: " + SummerWinterText(static_cast<std::uint16_t>(r.Value(pos + 2, 2))));
}

// Entry byte 0 is the entry's event byte, bytes 1 to 4 its packed date-time, the rest its data.
void EventRecordFields(const FieldSpec& f, const Reader& r, Out& out) {
    // The entry size is the byte just before the entries, so an Offset of 0 leaves nowhere to read
    // it from.
    if (f.Offset == 0 || !r.Has(f.Offset - 1, 1)) return;
    const std::size_t size = static_cast<std::size_t>(r.Byte(f.Offset - 1));
    if (size == 0) return;
    int n = 1;
    for (std::size_t pos = f.Offset; r.Has(pos, size); pos += size, ++n) {
        std::string value = BytesText(r, pos, size);
        // Entries under 5 bytes cannot hold an event and a date-time, so they stay plain bytes. At
        // size 8, the last 3 bytes are printed as data.
        if (size >= 5) {
            value = PackedText(static_cast<std::uint32_t>(r.Value(pos + 1, 4))) + ", событие " +
                    std::to_string(r.Byte(pos));
            if (size > 5) value += ", данные " + BytesText(r, pos + 5, size - 5);
        }
        r.Emit(out, std::string(f.Name) + " " + std::to_string(n), pos, size, value);
    }
}

}  // namespace

void DescribeFields(FieldLayout layout, const FieldData& in, std::vector<DescribedField>& out) {
    const Reader r(in);
    for (const FieldSpec& f : layout) {
        switch (f.Kind) {
            case FieldKind::Selected: SelectedFields(f, r, out); break;
            case FieldKind::Repeated: RepeatedFields(f, r, out); break;
            case FieldKind::RequestedRegisters: RequestedRegisterFields(f, r, out); break;
            case FieldKind::MonthRegisters: MonthRegisterFields(f, r, out); break;
            case FieldKind::HalfHourSeries: HalfHourFields(f, r, out); break;
            case FieldKind::YearDates: YearDateFields(f, r, out); break;
            case FieldKind::EventRecords: EventRecordFields(f, r, out); break;
            default: Simple(f, r, f.Offset, std::string(f.Name), out); break;
        }
    }
}

}  // namespace lumenor
