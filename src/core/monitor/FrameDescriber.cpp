#include "monitor/FrameDescriber.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "base/ExchangeLog.h"
#include "link/CommandTable.h"
#include "link/DeviceErrors.h"
#include "link/FrameCodec.h"
#include "link/SecretFields.h"
#include "monitor/FieldText.h"
#include "monitor/FrameKinds.h"

namespace lumenor {
namespace {

constexpr std::uint8_t ErrorFlag = 0x80;

struct Decoded {
    std::array<std::uint8_t, MaxDecodedFrame> Bytes{};
    std::size_t Length = 0;
    int State = NoStart;
    std::uint32_t Word = 0;
    std::size_t DataEnd = DataPos;  // one past the data field (or what there is of it)

    std::span<const std::uint8_t> Data() const {
        return DataEnd > DataPos ? std::span(Bytes).subspan(DataPos, DataEnd - DataPos) : std::span<const std::uint8_t>{};
    }
};

Decoded DecodeLine(std::span<const std::uint8_t> bytes) {
    Decoded d;
    std::size_t dataLength = 0;
    d.Word = DecodeFrame(bytes, LineKinds, dataLength, d.Bytes, d.Length);
    d.State = StateOf(d.Word);
    d.DataEnd = d.State >= MarkerRead ? DataPos + dataLength : std::max(d.Length, DataPos);
    return d;
}

FrameDirection DirectionOf(std::uint8_t kind) {
    if (kind == KindGroup) return FrameDirection::Group;
    if (kind == KindAnswer || kind == KindAnswerAlt) return FrameDirection::Answer;
    return FrameDirection::Request;
}

bool Hidden(std::span<const std::uint8_t> mask, std::size_t i) { return i < mask.size() && mask[i] != LogShown; }

// An escape byte followed by anything but an escape code; hidden bytes are not judged.
bool HasBadEscape(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask) {
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i)
        if (bytes[i] == EscapeByte && bytes[i + 1] > 3 && !Hidden(mask, i) && !Hidden(mask, i + 1)) return true;
    return false;
}

struct Secrets {
    std::vector<bool> Data;
    bool Checksum = false;
};

// Which data bytes the mask hides: the frame is encoded again, which tells the plain position
// of every byte on the wire. Bytes that do not encode the same way fall back to the command's
// secret field.
Secrets HiddenBytes(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask, const Decoded& d,
                    std::uint8_t code) {
    Secrets s;
    const std::size_t dataSize = d.DataEnd - DataPos;
    s.Data.assign(dataSize, false);
    if (std::none_of(mask.begin(), mask.end(), [](std::uint8_t m) { return m != LogShown; })) return s;
    std::vector<std::uint8_t> plain(d.Bytes.begin(), d.Bytes.begin() + static_cast<std::ptrdiff_t>(d.DataEnd));
    plain.insert(plain.end(), {DataEndMarker, 0, 0, EndByte});
    std::vector<std::uint8_t> wire;
    std::vector<std::size_t> origins;
    CheckOutBuffer(plain, dataSize, wire, &origins);
    const std::size_t body = static_cast<std::size_t>(
        std::count_if(origins.begin(), origins.end(), [&](std::size_t o) { return o < d.DataEnd; }));
    const std::size_t compared = std::min(body, bytes.size());
    if (std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(compared), wire.begin())) {
        for (std::size_t i = 0; i < compared; ++i)
            if (Hidden(mask, i) && origins[i] >= DataPos) s.Data[origins[i] - DataPos] = true;
        for (std::size_t i = body + 1; i < bytes.size(); ++i) s.Checksum = s.Checksum || Hidden(mask, i);
        return s;
    }
    const DataRange secret = SecretDataBytes(code);
    for (std::size_t i = secret.From; i < secret.To && i < dataSize; ++i) s.Data[i] = true;
    s.Checksum = true;
    return s;
}

FrameStatus LineStatus(const Decoded& d, bool badEscape, bool checksumHidden) {
    if (badEscape) return FrameStatus::Escape;
    if (d.State < BadChecksumField) return FrameStatus::Cut;
    if (d.State == BadChecksumField) return FrameStatus::Checksum;
    if (d.State == BadChecksum && !checksumHidden) return FrameStatus::Checksum;
    return FrameStatus::Ok;
}

std::string ErrorCodeText(std::uint32_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(word >> 8 & 0xFFFF));
    return text;
}

// The data of a command the table does not know, byte by byte.
std::string BytesText(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, text.empty() ? "%02X" : " %02X", static_cast<unsigned>(b));
        text += pair;
    }
    return text;
}

std::uint32_t AddressOf(const Decoded& d) {
    std::uint32_t address = 0;
    for (std::size_t i = std::min<std::size_t>(d.Length, CommandPos); i-- > 2;) address = address << 8 | d.Bytes[i];
    return address;
}

}  // namespace

std::string_view StatusWord(FrameStatus status) {
    static constexpr std::string_view Words[] = {"ok",       "checksum", "escape", "cut",
                                                 "error",    "mismatch", "echo",   "timeout"};
    return Words[static_cast<std::size_t>(status)];
}

bool FrameDescriber::AnswersTo(const SentRequest& request, std::uint8_t code, std::uint32_t address) const {
    if (request.Code != code) return false;
    // By system number, or to address 0, any meter answers under its own serial number.
    if (request.Kind == KindSystem || request.Address == 0) return true;
    const CommandInfo* info = FindCommand(code);
    if (info && info->From == AnswerFrom::NewSerial && request.Data.size() >= NewSerialPos + 4) {
        std::uint32_t serial = 0;
        for (std::size_t i = 4; i-- > 0;) serial = serial << 8 | request.Data[NewSerialPos + i];
        return address == serial;
    }
    return address == request.Address;
}

const FrameDescriber::SentRequest* FrameDescriber::RequestFor(std::uint8_t code, std::uint32_t address) const {
    if (last_ && AnswersTo(*last_, code, address)) return &*last_;
    const auto it = byAddress_.find(address);
    return it != byAddress_.end() && it->second.Code == code ? &it->second : nullptr;
}

FrameDescription FrameDescriber::Describe(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask) {
    FrameDescription out;
    out.Bytes.assign(bytes.begin(), bytes.end());
    out.Mask.assign(mask.begin(), mask.end());
    const auto d = std::make_unique<Decoded>(DecodeLine(bytes));
    if (d->State == NoStart) return out;

    out.Kind = d->Bytes[1];
    out.Direction = DirectionOf(out.Kind);
    out.Address = AddressOf(*d);
    out.Code = d->Length > CommandPos ? d->Bytes[CommandPos] : 0;
    const bool answer = out.Direction == FrameDirection::Answer;
    const bool flagged = answer && HasErrorFlag(d->Word);
    const std::uint8_t code = answer ? static_cast<std::uint8_t>(out.Code & ~ErrorFlag) : out.Code;
    const CommandInfo* info = d->Length > CommandPos ? FindCommand(code) : nullptr;
    if (info) out.Title = std::string(info->Title.empty() ? info->Caption : info->Title);

    const Secrets secrets = HiddenBytes(bytes, mask, *d, code);
    out.Status = LineStatus(*d, HasBadEscape(bytes, mask), secrets.Checksum);
    const bool sound = out.Status == FrameStatus::Ok;

    FieldData data{d->Data(), secrets.Data, {}};
    const SentRequest* request = nullptr;
    if (answer) {
        request = RequestFor(code, out.Address);
        if (request) data.Request = request->Data;
        if (sound && last_ && !AnswersTo(*last_, code, out.Address)) out.Status = FrameStatus::Mismatch;
        if (flagged && d->State >= MarkerRead) {
            if (out.Status == FrameStatus::Ok) out.Status = FrameStatus::Error;
            const auto errors = static_cast<std::uint16_t>(d->Word >> 8);
            for (const DeviceErrorBit& bit : DeviceErrorBits())
                if (errors & bit.Mask) out.DeviceErrors.emplace_back(bit.Message);
            out.Fields.push_back({"Код ошибки", ErrorCodeText(d->Word)});
        }
        lastFollowed_ = true;
    } else if (sound && last_ && !lastFollowed_ && last_->Frame.size() == d->Length &&
               std::equal(last_->Frame.begin(), last_->Frame.end(), d->Bytes.begin())) {
        out.Status = FrameStatus::Echo;
    }

    if (!flagged) {
        if (info)
            DescribeFields(answer ? info->Answer : info->Request, data, out.Fields);
        else if (!data.Data.empty())
            out.Fields.push_back({"Данные", BytesText(data.Data)});
    }

    if (!answer && out.Status != FrameStatus::Echo && d->State >= MarkerRead) {
        SentRequest sent{out.Kind, out.Address, code, {data.Data.begin(), data.Data.end()},
                         {d->Bytes.begin(), d->Bytes.begin() + static_cast<std::ptrdiff_t>(d->Length)}};
        byAddress_[out.Address] = sent;
        last_ = std::move(sent);
        lastFollowed_ = false;
    }
    return out;
}

}  // namespace lumenor
