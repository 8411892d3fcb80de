// Group (broadcast) commands: written to every meter of a group address, never answered. Each
// carries the authorising group password as its first eight data bytes.
#include "meter/Meter.h"
#include "meter/WireBytes.h"

namespace lumenor {
namespace {

// Returned by value so that callers can chain further fields onto it. The temporary lives until
// the end of the full expression, so the bytes stay valid while SendGroup runs.
RequestData Authorised(const Password8& groupPass) {
    RequestData data;
    data.Put(groupPass);
    return data;
}

}  // namespace

ExchangeResult Meter::WriteGroupPassword1(Word GAddr, const Password8& GroupPass, const Password8& NewPass) {
    return link_.SendGroup(GAddr, Cmd::WriteGroupPassword1, Authorised(GroupPass).Put(NewPass).Bytes());
}

ExchangeResult Meter::WriteGroupPassword2(Word GAddr, const Password8& GroupPass, const Password8& NewPass) {
    return link_.SendGroup(GAddr, Cmd::WriteGroupPassword2, Authorised(GroupPass).Put(NewPass).Bytes());
}

ExchangeResult Meter::WriteGroupAddress(Word GAddr, const Password8& GroupPass, Word NewGAddr) {
    return link_.SendGroup(GAddr, Cmd::WriteGroupAddress, Authorised(GroupPass).Put(NewGAddr, 2).Bytes());
}

ExchangeResult Meter::WriteGroupCorrectClock(Word GAddr, const Password8& GroupPass, Byte Hour, Byte Min, Byte Sec) {
    return link_.SendGroup(GAddr, Cmd::WriteGroupCorrectClock,
                           Authorised(GroupPass).Put(Sec, 1).Put(Min, 1).Put(Hour, 1).Bytes());
}

ExchangeResult Meter::WriteGroupUartSpeed(Word GAddr, const Password8& GroupPass, Byte Speed) {
    return link_.SendGroup(GAddr, Cmd::WriteGroupUartSpeed, Authorised(GroupPass).Put(Speed, 1).Bytes());
}

ExchangeResult Meter::WriteGroupSumWinTime(Word GAddr, const Password8& GroupPass, Word Summer, Word Winter) {
    return link_.SendGroup(GAddr, Cmd::WriteGroupSumWinTime,
                           Authorised(GroupPass).Put(Summer, 2).Put(Winter, 2).Bytes());
}

}  // namespace lumenor
