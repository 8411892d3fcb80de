#pragma once
// A simulated meter: keeps a meter's state, answers requests as a meter would, and injects faults
// chosen per command and per try, so every failure path of the program can be reached on demand.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SimCommands.h"
#include "SimState.h"

namespace lumenor::sim {

enum class FaultKind {
    Silent, Echo, Noise, BadChecksum, ErrorCode, OtherCode, Split, AltKind, Flood, Reply,
    Short,    // a well-framed answer whose data field lacks its second half
    Cut,      // only the first half of the answer's bytes, then silence
    Vanish,   // only the first half of the answer's bytes, then the line is gone (a pulled adapter)
    More,     // archive answers that never end: month answers say more remain, event answers are
              // filled with made-up records after the start asked for
    Replay,   // the answer given to the first request of this code, whatever is asked now
    Reverse,  // the records of a month or event answer in reverse order
    Stray,    // before the answer, another meter's late one: the same command from the next serial
              // number up, every data byte inverted (a shared line)
};

struct Fault {
    FaultKind Kind = FaultKind::Silent;
    std::uint16_t ErrorCode = 0;        // for ErrorCode
    std::vector<std::uint8_t> Data = {};  // for Reply: the data field to answer with instead
};

// "CODE[:TRY]=KIND[,KIND...]" where KIND is silent, echo, noise, badsum, error:N, othercode, split,
// altkind, flood (endless garbage instead of an answer), data:HEX (answer with these data bytes,
// e.g. data:0D0F), short, cut, vanish, more, replay, reverse or stray; CODE and N in decimal or 0x hex; without
// TRY the faults apply to every request.
bool ParseFaultSpec(const std::string& spec, std::uint8_t& code, int& tryNumber, std::vector<Fault>& faults);

// The answer reshaped by a fault that works on its records (More, Reverse); other faults and other
// commands leave it as it is.
void ReshapeRecords(std::uint8_t code, Data request, FaultKind kind, SimReply& reply);

// Access: reads and setup writes need level 1, calibration and production commands level 2; the
// check, open and close commands none. Refusals: 0x0001 level, 0x0008 unknown code, 0x0100 length.
class SimMeter {
public:
    explicit SimMeter(SimState state = DefaultState());

    void AddFault(std::uint8_t code, int tryNumber, const Fault& fault);  // tryNumber 0 = every try

    // Acts on one decoded request frame (as received on the line, encoded form alongside) and
    // returns the writes to put on the line, in order (empty when the meter stays silent).
    std::vector<std::vector<std::uint8_t>> Handle(const std::vector<std::uint8_t>& decoded,
                                                  std::size_t dataLength,
                                                  const std::vector<std::uint8_t>& encoded);

    // Every byte that arrives on the line, in a frame or not: five 0x55 in a row end the clock
    // calibration mode.
    void LineByte(std::uint8_t byte);
    int CalibrationEndsSeen() const { return calibrationEnds_; }  // runs of five 0x55 so far

    const SimState& State() const { return state_; }
    int OpenLevel() const { return session_.OpenLevel; }
    int RequestCount(std::uint8_t code) const;  // requests addressed to this meter
    // The data field of the last request of that code seen on the line, whoever it addressed
    // (empty when none came), and the bytes received up to its end as they came.
    std::vector<std::uint8_t> LastRequest(std::uint8_t code) const;
    std::vector<std::uint8_t> LastFrame(std::uint8_t code) const;
    // The data fields of every request of that code seen on the line, oldest first.
    std::vector<std::vector<std::uint8_t>> Requests(std::uint8_t code) const;
    // Lets the request history go, for a long run that would otherwise keep every request.
    void ForgetRequests() { requestHistory_.clear(); }
    int FramesSeen() const { return framesSeen_; }  // request frames of any kind and address
    // A Vanish fault struck: the line is to be closed once its last writes are out.
    bool LineGone() const { return lineGone_; }

private:
    bool AddressedToMe(std::uint8_t kind, std::uint32_t address) const;
    SimReply Execute(std::uint8_t code, Data data);
    void ApplyGroup(std::uint32_t address, std::uint8_t code, Data data);
    std::vector<Fault> FaultsFor(std::uint8_t code, int tryNumber) const;
    std::vector<std::uint8_t> Frame(std::uint8_t kind, std::uint8_t code, const SimReply& reply, bool badSum) const;
    // The answer frame under any serial number.
    static std::vector<std::uint8_t> FrameFrom(std::uint32_t serial, std::uint8_t kind, std::uint8_t code,
                                               const SimReply& reply, std::vector<std::size_t>* origins = nullptr);

    SimState state_;
    SimSession session_;
    std::map<std::uint8_t, int> requests_;
    int framesSeen_ = 0;
    bool lineGone_ = false;
    int run55_ = 0, calibrationEnds_ = 0;
    std::map<std::uint8_t, std::vector<std::uint8_t>> lastRequests_, lastFrames_;
    std::map<std::uint8_t, std::vector<std::vector<std::uint8_t>>> requestHistory_;
    std::map<std::pair<std::uint8_t, int>, std::vector<Fault>> faults_;
    std::map<std::uint8_t, SimReply> firstReplies_;  // for Replay
};

}  // namespace lumenor::sim
