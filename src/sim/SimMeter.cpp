/*
 * Plays one meter: takes a decoded request, runs it against the meter's state and returns the
 * writes that form the answer. Handle records the frame, sends group frames to ApplyGroup and
 * drops those for other meters. For its own requests it gathers the faults, lets Execute check and
 * run the command, then bends first the reply and then the encoded frame as the faults ask. State
 * and access session last between requests, so earlier commands decide what later ones may do.
 * LineByte is a separate path for raw bytes, which ends clock calibration.
 */
#include "SimMeter.h"

#include <algorithm>

#include "link/CommandTable.h"
#include "link/FrameCodec.h"

namespace lumenor::sim {
namespace {

bool IsSpecial(std::uint8_t b) {
    return b == StartByte || b == DataEndMarker || b == EndByte || b == EscapeByte;
}

bool Has(const std::vector<Fault>& faults, FaultKind kind) {
    return std::any_of(faults.begin(), faults.end(), [kind](const Fault& f) { return f.Kind == kind; });
}

const SimCommand* FindHandler(std::uint8_t code) {
    for (const auto table : {IdentCommands(), ReadCommands(), ConfigCommands(), TariffCommands(), FactoryCommands()})
        for (const SimCommand& c : table)
            if (c.Code == code) return &c;
    return nullptr;
}

template <typename Map>
std::vector<std::uint8_t> Lookup(const Map& map, std::uint8_t code) {
    // Uses find so that asking adds no entry. An empty result can mean either a code not seen yet
    // or a request without data.
    const auto it = map.find(code);
    return it == map.end() ? std::vector<std::uint8_t>{} : it->second;
}

}  // namespace

SimMeter::SimMeter(SimState state) : state_(std::move(state)) {}

// Faults for the same code and try pile up in the order added, which matters where Handle lets a
// later one override an earlier one.
void SimMeter::AddFault(std::uint8_t code, int tryNumber, const Fault& fault) {
    faults_[{code, tryNumber}].push_back(fault);
}

// Counts only requests addressed to this meter, whereas LastRequest, Requests and LastFrame also
// cover group frames and frames for others.
int SimMeter::RequestCount(std::uint8_t code) const {
    const auto it = requests_.find(code);
    return it == requests_.end() ? 0 : it->second;
}

std::vector<std::uint8_t> SimMeter::LastRequest(std::uint8_t code) const { return Lookup(lastRequests_, code); }

std::vector<std::vector<std::uint8_t>> SimMeter::Requests(std::uint8_t code) const {
    const auto it = requestHistory_.find(code);
    return it == requestHistory_.end() ? std::vector<std::vector<std::uint8_t>>{} : it->second;
}

std::vector<std::uint8_t> SimMeter::LastFrame(std::uint8_t code) const { return Lookup(lastFrames_, code); }

std::vector<Fault> SimMeter::FaultsFor(std::uint8_t code, int tryNumber) const {
    std::vector<Fault> result;
    // Faults for every try come before those for this one. Handle counts tries from 1, so the two
    // keys never coincide and nothing is added twice.
    for (const int key : {0, tryNumber})
        if (const auto it = faults_.find({code, key}); it != faults_.end())
            result.insert(result.end(), it->second.begin(), it->second.end());
    return result;
}

bool SimMeter::AddressedToMe(std::uint8_t kind, std::uint32_t address) const {
    // Serial address 0 reaches any meter; a system number has to match exactly.
    if (kind == KindSerial) return address == 0 || address == state_.SerialNumber;
    if (kind == KindSystem) return address == state_.SystemNumber;
    return false;
}

// The order of the checks decides which error is sent: without the needed level the answer is
// ErrAccess even if the length is wrong too. Handlers that index their data directly rely on the
// length check made here.
SimReply SimMeter::Execute(std::uint8_t code, Data data) {
    const SimCommand* command = FindHandler(code);
    const CommandInfo* info = FindCommand(code);
    if (!command || !info) return Refuse(ErrUnknownCode);
    if (session_.OpenLevel < command->Level) return Refuse(ErrAccess);
    // A command of variable length has its handler check the length.
    if (info->RequestLength != AnyLength && data.size() != static_cast<std::size_t>(info->RequestLength))
        return Refuse(ErrDataLength);
    SimContext context{state_, session_};
    return command->Run(context, data);
}

// Each mismatch returns silently, as a group frame gets no answer. The expected length includes
// the password, which is compared after the length check and then cut off before the handler sees
// the data.
void SimMeter::ApplyGroup(std::uint32_t address, std::uint8_t code, Data data) {
    if (address != state_.GroupAddress) return;
    const auto& table = GroupCommands();
    const auto it = std::find_if(table.begin(), table.end(), [code](const SimGroupCommand& c) { return c.Code == code; });
    const CommandInfo* info = FindCommand(code);
    if (it == table.end() || !info || data.size() != static_cast<std::size_t>(info->RequestLength)) return;
    const auto& pass = state_.GroupPassword1;
    if (!std::equal(pass.begin(), pass.end(), data.begin())) return;
    it->Apply(state_, data.subspan(pass.size()));
}

std::vector<std::uint8_t> SimMeter::FrameFrom(std::uint32_t serial, std::uint8_t kind, std::uint8_t code,
                                              const SimReply& reply, std::vector<std::size_t>* origins) {
    std::vector<std::uint8_t> data = reply.Data;
    // A refusal sets the code's top bit and replaces any data with the error, low byte first:
    // ErrDataLength on code 0x14 goes out as code 0x94 with data 00 01.
    if (reply.Error) {
        code |= 0x80;
        data.clear();
        PutLe(data, reply.Error, 2);
    }
    std::vector<std::uint8_t> out;
    CheckOutBuffer(BuildPlainFrame(kind, serial, code, data), data.size(), out, origins);
    return out;
}

std::vector<std::uint8_t> SimMeter::Frame(std::uint8_t kind, std::uint8_t code, const SimReply& reply, bool badSum) const {
    std::vector<std::size_t> origins;
    std::vector<std::uint8_t> out = FrameFrom(state_.SerialNumber, kind, code, reply, &origins);
    if (!badSum) return out;
    // Position in the frame before escaping, where a refusal always has 2 data bytes; origins then
    // leads to the encoded byte or bytes made from it.
    const std::size_t dataSize = reply.Error ? 2 : reply.Data.size();
    // Damage the checksum's low byte without breaking the framing.
    const std::size_t low = dataSize + 8;
    const auto first = std::find(origins.begin(), origins.end(), low) - origins.begin();
    const auto count = std::count(origins.begin(), origins.end(), low);
    // Two encoded bytes mean the checksum byte was escaped. The pair shrinks to a single 0x00,
    // which differs from every framing byte and so needs no escape.
    if (count == 2) {
        out.erase(out.begin() + first + 1);
        out[first] = 0x00;
    } else {
        // Steps past framing bytes, because an unescaped one here would change the framing instead
        // of just the sum.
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
    const std::vector<std::uint8_t> data(decoded.begin() + DataPos, decoded.begin() + DataPos + dataLength);
    // Recorded before the address is looked at, so the history shows all complete frames heard on
    // the line.
    ++framesSeen_;
    lastRequests_[code] = data;
    requestHistory_[code].push_back(data);
    lastFrames_[code] = encoded;
    if (kind == KindGroup) {
        ApplyGroup(address, code, data);
        return {};
    }
    if (!AddressedToMe(kind, address)) return {};
    const std::vector<Fault> faults = FaultsFor(code, ++requests_[code]);
    // Silent and Flood return before Execute, so the command has no effect though the try is
    // counted. The faults further down spoil only the answer to a command already carried out.
    if (Has(faults, FaultKind::Silent)) return {};
    if (Has(faults, FaultKind::Flood)) return {std::vector<std::uint8_t>(1500, 0x55)};

    SimReply reply = Execute(code, data);
    // Keeps the first executed reply per code, before any fault alters it, for Replay to send
    // again. On that first request Replay changes nothing by itself.
    const auto& first = firstReplies_.try_emplace(code, reply).first->second;
    // Applied in order, so the last word wins: an error followed by data answers with the data,
    // the other way round with the error.
    for (const Fault& f : faults) {
        if (f.Kind == FaultKind::ErrorCode) reply.Error = f.ErrorCode;
        if (f.Kind == FaultKind::Reply) reply = {f.Data, 0};
        if (f.Kind == FaultKind::Replay) reply = first;
        ReshapeRecords(code, data, f.Kind, reply);
    }
    // Acts on the final data wherever it stood in the list, rounding down: 5 bytes become 2. The
    // frame is built afterwards, so its checksum fits the shortened data, unlike with Cut.
    if (Has(faults, FaultKind::Short) && !reply.Error) reply.Data.resize(reply.Data.size() / 2);
    const std::uint8_t answerCode = Has(faults, FaultKind::OtherCode) ? static_cast<std::uint8_t>(code + 1) : code;
    const std::uint8_t answerKind = Has(faults, FaultKind::AltKind) ? KindAnswerAlt : KindAnswer;
    auto frame = Frame(answerKind, answerCode, reply, Has(faults, FaultKind::BadChecksum));
    if (Has(faults, FaultKind::Cut) || Has(faults, FaultKind::Vanish)) frame.resize(frame.size() / 2);
    // Once set it stays set through later requests.
    lineGone_ = lineGone_ || Has(faults, FaultKind::Vanish);

    std::vector<std::vector<std::uint8_t>> writes;
    if (Has(faults, FaultKind::Echo)) writes.push_back(encoded);
    if (Has(faults, FaultKind::Stray)) {
        // A well-formed answer from the next serial number with every data bit inverted, so
        // accepting it by mistake shows in the values. It goes out ahead of the meter's own frame.
        SimReply other = reply;
        for (std::uint8_t& b : other.Data) b = static_cast<std::uint8_t>(~b);
        writes.push_back(FrameFrom(state_.SerialNumber + 1, answerKind, answerCode, other));
    }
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

void SimMeter::LineByte(std::uint8_t byte) {
    constexpr int EndOfCalibrationRun = 5;
    // Only an unbroken run of five 0x55 bytes counts. The run restarts after each end, so ten in a
    // row count as two ends, and ends are counted even if calibration was not on.
    run55_ = byte == 0x55 ? run55_ + 1 : 0;
    if (run55_ < EndOfCalibrationRun) return;
    run55_ = 0;
    ++calibrationEnds_;
    state_.ClockCalibration = false;
}

}  // namespace lumenor::sim
