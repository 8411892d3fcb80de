// Check, access, identification and group-address commands of the simulated meter.
#include <algorithm>

#include "SimCommands.h"
#include "meter/Crc32.h"

namespace lumenor::sim {
namespace {

// The seed lives in the session and moves on by one xorshift step per byte, so a new session
// repeats the same sequence. A non-zero seed never becomes zero this way. The challenge is kept
// for Open to compute with.
SimReply Check(SimContext& c, Data) {  // a fresh challenge each time
    std::uint32_t& seed = c.Session.ChallengeSeed;
    for (auto& b : c.Session.Challenge) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        b = static_cast<std::uint8_t>(seed);
    }
    return {Bytes(c.Session.Challenge.begin(), c.Session.Challenge.end())};
}

SimReply Open(SimContext& c, Data d) {  // the code must match that level's password
    const int level = d[0];
    const Password8* pw = level == 1 ? &c.State.Password1 : level == 2 ? &c.State.Password2 : nullptr;
    // An unknown level, like a wrong code, sets the level to 0, so a failed attempt also closes
    // access that was open before. The caller learns this from the level sent back, not from an
    // error.
    c.Session.OpenLevel = pw && Le(d, 1, 4) == GetAccessCode(c.Session.Challenge, *pw) ? level : 0;
    return {{static_cast<std::uint8_t>(c.Session.OpenLevel)}};
}

SimReply Close(SimContext& c, Data) {
    c.Session.OpenLevel = 0;
    return {};
}

// The order and widths are the wire layout, 23 bytes in all, with the serial number at byte 15 and
// the system number at byte 19.
SimReply Ids(SimContext& c, Data) {
    const SimState& s = c.State;
    SimReply r;
    PutLe(r.Data, s.VerHard, 2);
    PutLe(r.Data, s.NameSoft, 4);
    PutLe(r.Data, s.VerSoft, 2);
    PutLe(r.Data, s.FirmwareCrc, 4);
    PutLe(r.Data, static_cast<std::uint32_t>(s.ProductYear), 1);
    PutLe(r.Data, static_cast<std::uint32_t>(s.ProductMonth), 1);
    PutLe(r.Data, static_cast<std::uint32_t>(s.ProductDay), 1);
    PutLe(r.Data, s.SerialNumber, 4);
    PutLe(r.Data, s.SystemNumber, 4);
    return r;
}

SimReply GroupAddress(SimContext& c, Data) {
    SimReply r;
    PutLe(r.Data, c.State.GroupAddress, 2);
    return r;
}

// Reads the address at 0 and the passwords at 2 and 10, so it needs 18 bytes. A mismatch only
// leaves its bit clear: a right address and level-2 password with a wrong level-1 password give 5.
SimReply CheckGroup(SimContext& c, Data d) {  // bit 0 group address, bit 1 level-1 password, bit 2 level-2
    const SimState& s = c.State;
    std::uint8_t res = 0;
    if (Le(d, 0, 2) == s.GroupAddress) res |= 1;
    if (std::equal(s.GroupPassword1.begin(), s.GroupPassword1.end(), d.begin() + 2)) res |= 2;
    if (std::equal(s.GroupPassword2.begin(), s.GroupPassword2.end(), d.begin() + 10)) res |= 4;
    return {{res}};
}

constexpr SimCommand Table[] = {
    {0x00, 0, Check},        {0x02, 0, Open},          {0x28, 0, Close},
    {0x01, 1, Ids},          {0x2D, 1, GroupAddress},  {0x26, 1, CheckGroup},
};

}  // namespace

std::span<const SimCommand> IdentCommands() { return Table; }

}  // namespace lumenor::sim
