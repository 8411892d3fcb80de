#include "SimMeter.h"

#include <algorithm>

#include "link/FrameCodec.h"
#include "meter/Crc32.h"

namespace lumenor::sim {
namespace {

constexpr std::uint16_t ErrAccess = 0x0001;
constexpr std::uint16_t ErrUnknownCode = 0x0008;
constexpr std::uint16_t ErrDataLength = 0x0100;

std::uint32_t Le(const std::vector<std::uint8_t>& v, std::size_t pos, int size) {
    std::uint32_t x = 0;
    for (int i = size - 1; i >= 0; --i) x = x << 8 | (pos + i < v.size() ? v[pos + i] : 0);
    return x;
}

void PutLe(std::vector<std::uint8_t>& v, std::uint32_t x, int size) {
    for (int i = 0; i < size; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

bool IsSpecial(std::uint8_t b) {
    return b == StartByte || b == DataEndMarker || b == EndByte || b == EscapeByte;
}

bool Has(const std::vector<Fault>& faults, FaultKind kind) {
    return std::any_of(faults.begin(), faults.end(), [kind](const Fault& f) { return f.Kind == kind; });
}

}  // namespace

SimMeter::SimMeter(SimState state) : state_(std::move(state)) {}

void SimMeter::AddFault(std::uint8_t code, int tryNumber, const Fault& fault) {
    faults_[{code, tryNumber}].push_back(fault);
}

int SimMeter::RequestCount(std::uint8_t code) const {
    const auto it = requests_.find(code);
    return it == requests_.end() ? 0 : it->second;
}

std::vector<Fault> SimMeter::FaultsFor(std::uint8_t code, int tryNumber) const {
    std::vector<Fault> result;
    for (const int key : {0, tryNumber})
        if (const auto it = faults_.find({code, key}); it != faults_.end())
            result.insert(result.end(), it->second.begin(), it->second.end());
    return result;
}

bool SimMeter::AddressedToMe(std::uint8_t kind, std::uint32_t address) const {
    if (kind == KindSerial) return address == 0 || address == state_.SerialNumber;
    if (kind == KindSystem) return address == state_.SystemNumber;
    return false;
}

SimMeter::Reply SimMeter::Execute(std::uint8_t code, const std::vector<std::uint8_t>& data) {
    const auto need = [&](std::size_t n) { return data.size() >= n; };
    switch (code) {
        case 0x00: {  // check: a fresh challenge
            if (!need(1)) return Reply{{}, ErrDataLength};
            requestedLevel_ = data[0];
            Reply r;
            for (auto& b : challenge_) {
                challengeSeed_ ^= challengeSeed_ << 13;
                challengeSeed_ ^= challengeSeed_ >> 17;
                challengeSeed_ ^= challengeSeed_ << 5;
                b = static_cast<std::uint8_t>(challengeSeed_);
            }
            r.Data.assign(challenge_.begin(), challenge_.end());
            return r;
        }
        case 0x02: {  // open access: the code must match this level's password
            if (!need(5)) return Reply{{}, ErrDataLength};
            const int level = data[0];
            const Password8* pw = level == 1 ? &state_.Password1 : level == 2 ? &state_.Password2 : nullptr;
            openLevel_ = pw && Le(data, 1, 4) == GetAccessCode(challenge_, *pw) ? level : 0;
            return Reply{{static_cast<std::uint8_t>(openLevel_)}, 0};
        }
        case 0x28:  // close access
            openLevel_ = 0;
            return Reply{};
        default:
            break;
    }
    if (code != 0x01 && code != 0x2D && code != 0x26) return Reply{{}, ErrUnknownCode};
    if (openLevel_ < 1) return Reply{{}, ErrAccess};
    Reply r;
    switch (code) {
        case 0x01:  // identification
            PutLe(r.Data, state_.VerHard, 2);
            PutLe(r.Data, state_.NameSoft, 4);
            PutLe(r.Data, state_.VerSoft, 2);
            PutLe(r.Data, state_.FirmwareCrc, 4);
            r.Data.push_back(static_cast<std::uint8_t>(state_.ProductYear));
            r.Data.push_back(static_cast<std::uint8_t>(state_.ProductMonth));
            r.Data.push_back(static_cast<std::uint8_t>(state_.ProductDay));
            PutLe(r.Data, state_.SerialNumber, 4);
            PutLe(r.Data, state_.SystemNumber, 4);
            break;
        case 0x2D:
            PutLe(r.Data, state_.GroupAddress, 2);
            break;
        case 0x26: {  // bit 0 group address, bit 1 level-1 group password, bit 2 level-2
            if (!need(18)) return Reply{{}, ErrDataLength};
            std::uint8_t res = 0;
            if (Le(data, 0, 2) == state_.GroupAddress) res |= 1;
            if (std::equal(state_.GroupPassword1.begin(), state_.GroupPassword1.end(), data.begin() + 2)) res |= 2;
            if (std::equal(state_.GroupPassword2.begin(), state_.GroupPassword2.end(), data.begin() + 10)) res |= 4;
            r.Data.push_back(res);
            break;
        }
    }
    return r;
}

std::vector<std::uint8_t> SimMeter::Frame(std::uint8_t kind, std::uint8_t code, const Reply& reply, bool badSum) const {
    std::vector<std::uint8_t> data = reply.Data;
    if (reply.Error) {
        code |= 0x80;
        data.clear();
        PutLe(data, reply.Error, 2);
    }
    const auto plain = BuildPlainFrame(kind, state_.SerialNumber, code, data);
    std::vector<std::uint8_t> out;
    std::vector<std::size_t> origins;
    CheckOutBuffer(plain, data.size(), out, &origins);
    if (!badSum) return out;
    // Damage the checksum's low byte without breaking the framing.
    const std::size_t low = data.size() + 8;
    const auto first = std::find(origins.begin(), origins.end(), low) - origins.begin();
    const auto count = std::count(origins.begin(), origins.end(), low);
    if (count == 2) {
        out.erase(out.begin() + first + 1);
        out[first] = 0x00;
    } else {
        do out[first] = static_cast<std::uint8_t>(out[first] + 1);
        while (IsSpecial(out[first]));
    }
    return out;
}

std::vector<std::vector<std::uint8_t>> SimMeter::Handle(const std::vector<std::uint8_t>& decoded,
                                                        std::size_t dataLength,
                                                        const std::vector<std::uint8_t>& encoded) {
    if (decoded.size() < DataPos + dataLength) return {};
    const std::uint8_t kind = decoded[1];
    const std::uint32_t address = Le(decoded, 2, 4);
    const std::uint8_t code = decoded[CommandPos];
    if (!AddressedToMe(kind, address)) return {};
    const std::vector<std::uint8_t> data(decoded.begin() + DataPos, decoded.begin() + DataPos + dataLength);
    const std::vector<Fault> faults = FaultsFor(code, ++requests_[code]);
    if (Has(faults, FaultKind::Silent)) return {};
    if (Has(faults, FaultKind::Flood)) return {std::vector<std::uint8_t>(1500, 0x55)};

    Reply reply = Execute(code, data);
    for (const Fault& f : faults)
        if (f.Kind == FaultKind::ErrorCode) reply.Error = f.ErrorCode;
    const std::uint8_t answerCode = Has(faults, FaultKind::OtherCode) ? static_cast<std::uint8_t>(code + 1) : code;
    const std::uint8_t answerKind = Has(faults, FaultKind::AltKind) ? KindAnswerAlt : KindAnswer;
    const auto frame = Frame(answerKind, answerCode, reply, Has(faults, FaultKind::BadChecksum));

    std::vector<std::vector<std::uint8_t>> writes;
    if (Has(faults, FaultKind::Echo)) writes.push_back(encoded);
    if (Has(faults, FaultKind::Noise)) writes.push_back({0x00, 0x55, StartByte, 0x13, EscapeByte, 0x42});
    if (Has(faults, FaultKind::Split)) {
        const auto half = frame.begin() + static_cast<std::ptrdiff_t>(frame.size() / 2);
        writes.emplace_back(frame.begin(), half);
        writes.emplace_back(half, frame.end());
    } else {
        writes.push_back(frame);
    }
    return writes;
}

}  // namespace lumenor::sim
