// Identification and access: check, open and close access, identification, group address.
#include "link/CommandLayouts.h"
#include "meter/Meter.h"
#include "meter/WireBytes.h"

namespace lumenor {

namespace ids = layouts::ids;

ExchangeResult Meter::CheckCounter(const MeterTarget& target, Byte accessLevel, Challenge& challenge,
                                   Cardinal& serial) {
    const std::uint8_t data[] = {accessLevel};
    Answer answer;
    const ExchangeResult r = Command(Cmd::CheckCounter, data, target, answer);
    if (!r) return r;
    serial = answer.Address();
    for (std::size_t i = 0; i < challenge.size(); ++i) challenge[i] = answer.Byte(layouts::Challenge[0].Offset + i);
    return r;
}

ExchangeResult Meter::ReadCounterIds(const MeterTarget& target, Word& VerHard, Cardinal& NameSoft, Word& VerSoft,
                                     Cardinal& Firmware_CRC, TDateTime& ProductDate, Cardinal& SerialNumber,
                                     Cardinal& SystemNumber) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadCounterIds, {}, target, a);
    if (!r) return r;
    VerHard = a.Field<Word>(ids::VerHard);
    NameSoft = a.Field<Cardinal>(ids::NameSoft);
    VerSoft = a.Field<Word>(ids::VerSoft);
    Firmware_CRC = a.Field<Cardinal>(ids::FirmwareCrc);
    const std::size_t made = ids::ProductDate.Offset;  // year - 2000, month, day
    ProductDate = EncodeDate(a.Byte(made) + 2000, a.Byte(made + 1), a.Byte(made + 2));  // 0 for an impossible date
    SerialNumber = a.Field<Cardinal>(ids::SerialNumber);
    SystemNumber = a.Field<Cardinal>(ids::SystemNumber);
    return r;
}

ExchangeResult Meter::OpenCounter(const MeterTarget& target, Byte accLevel, Cardinal ackCode, Byte& resLevel) {
    resLevel = 0;
    std::uint8_t data[5] = {accLevel};
    PutWord(data + 1, ackCode, 4);
    Answer a;
    const ExchangeResult r = Command(Cmd::OpenCounter, data, target, a);
    if (!r) return r;
    resLevel = a.Field<Byte>(layouts::OpenAnswer[0]);
    return r;
}

ExchangeResult Meter::CloseCounter(const MeterTarget& target) {
    Answer a;
    return Command(Cmd::CloseCounter, {}, target, a);
}

ExchangeResult Meter::ReadGroupAddressCounter(const MeterTarget& target, Word& gAddr) {
    Answer a;
    const ExchangeResult r = Command(Cmd::ReadGroupAddressCounter, {}, target, a);
    if (!r) return r;
    gAddr = a.Field<Word>(layouts::GroupAddress[0]);
    return r;
}

ExchangeResult Meter::CheckGroupAddressPassword(const MeterTarget& target, Word gAddr, const Password8& pass1,
                                                const Password8& pass2, Byte& res) {
    res = 0;
    std::uint8_t data[18];
    PutWord(data, gAddr, 2);
    std::copy(pass1.begin(), pass1.end(), data + 2);
    std::copy(pass2.begin(), pass2.end(), data + 10);
    Answer a;
    const ExchangeResult r = Command(Cmd::CheckGroupAddressPassword, data, target, a);
    if (!r) return r;
    res = a.Field<Byte>(layouts::GroupCheckAnswer[0]);
    return r;
}

}  // namespace lumenor
