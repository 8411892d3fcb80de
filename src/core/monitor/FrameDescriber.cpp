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
#include "monitor/SecretMask.h"

namespace lumenor {
namespace {

constexpr std::uint8_t ErrorFlag = 0x80;
constexpr std::uint8_t MaskedByte = 0x2A;  // '*', as a log read back holds a hidden byte

struct Decoded {
    std::array<std::uint8_t, MaxDecodedFrame> Bytes{};
    std::size_t Length = 0;
    int State = NoStart;
    std::uint32_t Word = 0;
    std::size_t DataEnd = DataPos;  // one past the data field (or what there is of it)

    // The span points into Bytes, so it is valid only while this Decoded lives.
    std::span<const std::uint8_t> Data() const {
        return DataEnd > DataPos ? std::span(Bytes).subspan(DataPos, DataEnd - DataPos) : std::span<const std::uint8_t>{};
    }
};

Decoded DecodeLine(std::span<const std::uint8_t> bytes) {
    Decoded d;
    std::size_t dataLength = 0;
    d.Word = DecodeFrame(bytes, LineKinds, dataLength, d.Bytes, d.Length);
    d.State = StateOf(d.Word);
    // Without the marker, all bytes decoded past DataPos count as data. The max keeps DataEnd from
    // falling below DataPos, which would make the size computed in HiddenBytes wrap.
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

// Which data bytes the mask hides, by the plain position every byte stands for.
std::vector<bool> HiddenData(std::span<const std::uint8_t> mask, std::span<const std::size_t> origins,
                             std::size_t dataSize) {
    std::vector<bool> hidden(dataSize, false);
    for (std::size_t i = 0; i < mask.size() && i < origins.size(); ++i)
        if (mask[i] != LogShown && origins[i] >= DataPos && origins[i] - DataPos < dataSize)
            hidden[origins[i] - DataPos] = true;
    return hidden;
}

bool HidesAny(std::span<const std::uint8_t> mask) {
    return std::any_of(mask.begin(), mask.end(), [](std::uint8_t m) { return m != LogShown; });
}

// What a row keeps of the bytes: a hidden byte reads 0x2A, as in a log read back.
std::vector<std::uint8_t> Scrubbed(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask) {
    std::vector<std::uint8_t> kept(bytes.begin(), bytes.end());
    for (std::size_t i = 0; i < kept.size() && i < mask.size(); ++i)
        if (mask[i] != LogShown) kept[i] = MaskedByte;
    return kept;
}

// Bytes that may be the rest of a secret-bearing frame cut short: all hidden, an escape pair as one.
std::vector<std::uint8_t> AllHidden(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> mask(bytes.size(), LogMasked);
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == EscapeByte && bytes[i + 1] <= 3) mask[++i] = LogOmitted;
    return mask;
}

// The order decides which fault is named: a bad escape takes precedence over a cut frame, and a
// wrong checksum is ignored when its bytes are hidden.
FrameStatus LineStatus(const Decoded& d, bool badEscape, bool checksumHidden) {
    if (badEscape) return FrameStatus::Escape;
    if (d.State < BadChecksumField) return FrameStatus::Cut;
    if (d.State == BadChecksumField) return FrameStatus::Checksum;
    if (d.State == BadChecksum && !checksumHidden) return FrameStatus::Checksum;
    return FrameStatus::Ok;
}

std::string ErrorCodeText(std::uint32_t word) {
    char text[8];
    // Bits 8 to 23 hold the errors: 0x00012304 gives "0123".
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(word >> 8 & 0xFFFF));
    return text;
}

// The data of a command the table does not know, byte by byte; a hidden byte reads "**".
std::string BytesText(const FieldData& data) {
    std::string text;
    for (std::size_t i = 0; i < data.Data.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned>(data.Data[i]));
        text += (i ? " " : "") + std::string(i < data.Secret.size() && data.Secret[i] ? "**" : pair);
    }
    return text;
}

std::uint32_t AddressOf(const Decoded& d) {
    std::uint32_t address = 0;
    // Least significant byte first from position 2; a cut line gives the address bytes it has.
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
    // Such a command is answered under the serial number carried in its own data, low byte first,
    // not under the address it was sent to.
    if (info && info->From == AnswerFrom::NewSerial && request.Data.size() >= NewSerialPos + 4) {
        std::uint32_t serial = 0;
        for (std::size_t i = 4; i-- > 0;) serial = serial << 8 | request.Data[NewSerialPos + i];
        return address == serial;
    }
    return address == request.Address;
}

// The last request is tried first; an older one is found only by the answer's address and must
// have the same code. The pointer stays valid until the next request is stored.
const FrameDescriber::SentRequest* FrameDescriber::RequestFor(std::uint8_t code, std::uint32_t address) const {
    if (last_ && AnswersTo(*last_, code, address)) return &*last_;
    const auto it = byAddress_.find(address);
    return it != byAddress_.end() && it->second.Code == code ? &it->second : nullptr;
}

FrameDescription FrameDescriber::Describe(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mask) {
    FrameDescription out;
    const auto d = std::make_unique<Decoded>(DecodeLine(bytes));
    if (d->State == NoStart) {
        out.Mask = afterCutSecret_ ? AllHidden(bytes) : std::vector<std::uint8_t>(mask.begin(), mask.end());
        out.Bytes = Scrubbed(bytes, out.Mask);
        return out;
    }

    out.Kind = d->Bytes[1];
    out.Direction = DirectionOf(out.Kind);
    out.Address = AddressOf(*d);
    const bool coded = d->Length > CommandPos;
    out.Code = coded ? d->Bytes[CommandPos] : 0;
    const bool answer = out.Direction == FrameDirection::Answer;
    const bool flagged = answer && HasErrorFlag(d->Word);
    const std::uint8_t code = answer ? static_cast<std::uint8_t>(out.Code & ~ErrorFlag) : out.Code;
    const CommandInfo* info = coded ? FindCommand(code) : nullptr;
    if (info) out.Title = std::string(info->Title.empty() ? info->Caption : info->Title);

    // The status is judged by the bytes as they came: only what the given mask hides is unknown.
    out.Status = LineStatus(*d, HasBadEscape(bytes, mask), HidesAny(mask));
    const bool sound = out.Status == FrameStatus::Ok;

    // Bytes heard on a line come unmasked, and a log of another program may mask nothing: a request
    // is hidden by what its command carries, whatever mask came with it.
    const bool spoilt = out.Status == FrameStatus::Checksum || out.Status == FrameStatus::Escape;
    out.Mask = answer || !coded ? std::vector<std::uint8_t>(mask.begin(), mask.end())
                                : SecretMask(bytes, code, mask, spoilt);
    out.Bytes = Scrubbed(bytes, out.Mask);
    const bool ended = d->State >= BadChecksumField;
    afterCutSecret_ = !answer && !ended && (!coded || !SecretDataBytes(code).Empty());

    FieldData data{d->Data(), HiddenData(out.Mask, WireOrigins(bytes, mask), d->DataEnd - DataPos), {}};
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
            out.Fields.push_back({"Данные", BytesText(data)});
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
