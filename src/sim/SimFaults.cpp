// The fault options of the simulated meter.
#include <algorithm>
#include <bit>
#include <charconv>

#include "SimMeter.h"
#include "base/Numbers.h"
#include "meter/Encodings.h"

namespace lumenor::sim {
namespace {

// The plain parse goes first because it covers the whole unsigned range. The INI form's signed
// result is reinterpreted, so -1 from there becomes 0xFFFFFFFF and a caller's upper limit also
// turns negative values away.
bool ParseNumber(const std::string& text, std::uint32_t& value) {
    std::int32_t signedValue = 0;
    std::int64_t wide = 0;
    if (ParseInt64(text, wide) && wide >= 0 && wide <= 0xFFFFFFFFLL) {
        value = static_cast<std::uint32_t>(wide);
        return true;
    }
    if (ParseIniInteger(text, signedValue)) {
        value = static_cast<std::uint32_t>(signedValue);
        return true;
    }
    return false;
}

// Pairs of hexadecimal digits, nothing else.
bool ParseHexBytes(const std::string& text, std::vector<std::uint8_t>& out) {
    if (text.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t b = 0;
        const char* first = text.data() + i;
        // The end pointer has to be past both digits: in "0x" the parse stops after the 0 and the
        // pair is refused. Empty text skips the loop and succeeds, so "data:" alone means an
        // answer without data.
        if (std::from_chars(first, first + 2, b, 16).ptr != first + 2) return false;
        out.push_back(b);
    }
    return true;
}

constexpr std::uint8_t PrevMonthsCode = 0x04;
constexpr std::uint8_t EventLogCode = 0x06;
constexpr std::uint8_t MoreMonthsBit = 0x80;
constexpr std::size_t EventBlockBytes = 200;
constexpr std::uint8_t MadeUpRecordSize = 9;

// Where the records of an archive answer lie: the header before them and the size of one record.
bool RecordLayout(std::uint8_t code, const Bytes& answer, std::size_t& header, std::size_t& size) {
    if (code == PrevMonthsCode && answer.size() >= 2) {
        header = 2;
        // Two leading bytes, then four for each bit set in the first header byte and for bit 0 of
        // the second: 0x03 and 0x01 give 2 + 4 * 3 = 14.
        size = 2 + 4 * static_cast<std::size_t>(std::popcount(answer[0]) + (answer[1] & 1));
        return true;
    }
    // A record size of zero is refused, since ReverseRecords steps by it and would never reach the
    // end.
    if (code == EventLogCode && answer.size() >= 3 && answer[2] > 0) {
        header = 3;
        size = answer[2];
        return true;
    }
    return false;
}

// The records are copied out before the answer is cut to its header, then appended last first.
// Bytes after the last whole record are dropped: 25 bytes with a header of 3 and records of 9 keep
// two records and lose 4 bytes.
void ReverseRecords(std::uint8_t code, SimReply& reply) {
    std::size_t header = 0, size = 0;
    if (!RecordLayout(code, reply.Data, header, size)) return;
    std::vector<Bytes> records;
    for (std::size_t at = header; at + size <= reply.Data.size(); at += size)
        records.emplace_back(reply.Data.begin() + static_cast<std::ptrdiff_t>(at),
                             reply.Data.begin() + static_cast<std::ptrdiff_t>(at + size));
    reply.Data.resize(header);
    for (auto it = records.rbegin(); it != records.rend(); ++it) PutBytes(reply.Data, *it);
}

// A block of records one second apart from just after the start asked for: however often the
// program asks on, there is always more.
void MadeUpEvents(Data request, SimReply& reply) {
    const PackedDateTime p = DecodePackedDateTime(static_cast<std::uint32_t>(Le(request, 1, 4)));
    TDateTime t = 0;
    // A start that is no valid date leaves the real answer as it was.
    if (!TryEncodeDateTime({p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, 0}, t)) return;
    reply.Data = {0, request[0], MadeUpRecordSize};
    // 22 records fit, so the answer ends at 3 + 22 * 9 = 201 bytes. Time counts in days, hence the
    // division by 86400.
    for (int k = 1; reply.Data.size() + MadeUpRecordSize <= 3 + EventBlockBytes; ++k) {
        reply.Data.push_back(request[0]);
        PutLe(reply.Data, ConvertDateTime(t + k / 86400.0), 4);
        PutLe(reply.Data, 0, 4);
    }
}

}  // namespace

// Handle calls this for each fault in turn. Kinds other than Reverse and More change nothing, and
// a refusal has no records to reshape.
void ReshapeRecords(std::uint8_t code, Data request, FaultKind kind, SimReply& reply) {
    if (reply.Error) return;
    if (kind == FaultKind::Reverse) ReverseRecords(code, reply);
    if (kind != FaultKind::More) return;
    if (code == PrevMonthsCode && reply.Data.size() >= 2) reply.Data[1] |= MoreMonthsBit;
    if (code == EventLogCode && request.size() >= 5) MadeUpEvents(request, reply);
}

// Reads code[:try]=fault,fault. "4:2=more,echo" gives code 4, try 2 and two faults; without the
// colon the try is 0, which FaultsFor applies to every try. The outputs may be partly filled when
// the result is false.
bool ParseFaultSpec(const std::string& spec, std::uint8_t& code, int& tryNumber, std::vector<Fault>& faults) {
    const auto eq = spec.find('=');
    if (eq == std::string::npos) return false;
    std::string target = spec.substr(0, eq);
    tryNumber = 0;
    if (const auto colon = target.find(':'); colon != std::string::npos) {
        std::int32_t t = 0;
        if (!ParseInt32(target.substr(colon + 1), t) || t < 1) return false;
        tryNumber = t;
        target.resize(colon);
    }
    std::uint32_t c = 0;
    if (!ParseNumber(target, c) || c > 0xFF) return false;
    code = static_cast<std::uint8_t>(c);
    static const std::pair<const char*, FaultKind> Names[] = {
        {"silent", FaultKind::Silent}, {"echo", FaultKind::Echo},       {"noise", FaultKind::Noise},
        {"badsum", FaultKind::BadChecksum}, {"othercode", FaultKind::OtherCode},
        {"split", FaultKind::Split},   {"altkind", FaultKind::AltKind}, {"flood", FaultKind::Flood},
        {"short", FaultKind::Short},   {"cut", FaultKind::Cut},         {"more", FaultKind::More},
        {"replay", FaultKind::Replay}, {"reverse", FaultKind::Reverse}, {"vanish", FaultKind::Vanish},
        {"stray", FaultKind::Stray},
    };
    faults.clear();
    std::string rest = spec.substr(eq + 1);
    // An empty word between commas matches no name and fails, while a comma at the very end leaves
    // nothing to read and is accepted.
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string word = rest.substr(0, comma);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        Fault f;
        if (word.rfind("data:", 0) == 0) {
            if (!ParseHexBytes(word.substr(5), f.Data)) return false;
            f.Kind = FaultKind::Reply;
        } else if (word.rfind("error:", 0) == 0) {
            std::uint32_t e = 0;
            // Zero is refused because a reply with Error 0 counts as a success.
            if (!ParseNumber(word.substr(6), e) || e == 0 || e > 0xFFFF) return false;
            f.Kind = FaultKind::ErrorCode;
            f.ErrorCode = static_cast<std::uint16_t>(e);
        } else {
            const auto* it = std::find_if(std::begin(Names), std::end(Names),
                                          [&](const auto& n) { return word == n.first; });
            if (it == std::end(Names)) return false;
            f.Kind = it->second;
        }
        faults.push_back(f);
    }
    return !faults.empty();
}

}  // namespace lumenor::sim
