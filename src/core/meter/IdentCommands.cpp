// Identification and access: check, open and close access, identification, group address.
#include "meter/Meter.h"
#include "meter/WireBytes.h"

namespace lumenor {

bool Meter::CheckCounter(Cardinal& address, Byte accessLevel, Challenge& challenge) {
    const std::uint8_t data[] = {accessLevel};
    Answer answer;
    if (!Command(Cmd::CheckCounter, data, address, "Проверить счетчик", answer)) return false;
    address = static_cast<Cardinal>(answer.At(2) | answer.At(3) << 8 | answer.At(4) << 16 |
                                    static_cast<Cardinal>(answer.At(5)) << 24);
    for (std::size_t i = 0; i < challenge.size(); ++i) challenge[i] = answer.Byte(i);
    return true;
}

bool Meter::ReadCounterIds(Cardinal serial, Word& VerHard, Cardinal& NameSoft, Word& VerSoft,
                           Cardinal& Firmware_CRC, TDateTime& ProductDate, Cardinal& SerialNumber,
                           Cardinal& SystemNumber) {
    Answer a;
    if (!Command(Cmd::ReadCounterIds, {}, serial, "Считать идентификаторы счетчика", a)) return false;
    VerHard = a.Word(0);
    NameSoft = a.Dword(2);
    VerSoft = a.Word(6);
    Firmware_CRC = a.Dword(8);
    ProductDate = EncodeDate(a.Byte(12) + 2000, a.Byte(13), a.Byte(14));  // 0 for an impossible date
    SerialNumber = a.Dword(15);
    SystemNumber = a.Dword(19);
    return true;
}

bool Meter::OpenCounter(Cardinal serial, Byte accLevel, Cardinal ackCode, Byte& resLevel) {
    resLevel = 0;
    std::uint8_t data[5] = {accLevel};
    PutWord(data + 1, ackCode, 4);
    Answer a;
    if (!Command(Cmd::OpenCounter, data, serial, "Открыть доступ", a)) return false;
    resLevel = a.Byte(0);
    return true;
}

bool Meter::CloseCounter(Cardinal serial) {
    Answer a;
    return Command(Cmd::CloseCounter, {}, serial, "Закрыть доступ", a);
}

bool Meter::ReadGroupAddressCounter(Cardinal serial, Word& gAddr) {
    Answer a;
    if (!Command(Cmd::ReadGroupAddressCounter, {}, serial, "Считать групповой адрес счетчика электроэнергии", a))
        return false;
    gAddr = a.Word(0);
    return true;
}

bool Meter::CheckGroupAddressPassword(Cardinal serial, Word gAddr, const Password8& pass1,
                                      const Password8& pass2, Byte& res) {
    res = 0;
    std::uint8_t data[18];
    PutWord(data, gAddr, 2);
    std::copy(pass1.begin(), pass1.end(), data + 2);
    std::copy(pass2.begin(), pass2.end(), data + 10);
    Answer a;
    if (!Command(Cmd::CheckGroupAddressPassword, data, serial, "Проверка группового адреса и паролей", a))
        return false;
    res = a.Byte(0);
    return true;
}

}  // namespace lumenor
