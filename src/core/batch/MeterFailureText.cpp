/*
 * Turns a meter's ending into the status shown for it, and lowers a status's first letter for use
 * inside a sentence.
 */
#include "batch/MeterFailureText.h"

namespace lumenor {

std::string_view MeterFailureText(MeterFailure failure) {
    switch (failure) {
        case MeterFailure::None: return "Считан";
        case MeterFailure::NoAnswer: return "Нет ответа";
        case MeterFailure::DeviceError: return "Ошибка счетчика";
        case MeterFailure::AccessRefused: return "Нет доступа";
        case MeterFailure::PortLost: return "Порт отключен";
        case MeterFailure::Cancelled: return "Прервано";
        case MeterFailure::Skipped: return "Пропущен";
        case MeterFailure::Other: break;
    }
    return "Не считан";
}

std::string StatusInSentence(std::string_view status) {
    std::string text(status);
    // Empty text and text that does not start with byte D0 come back unchanged.
    if (text.size() < 2 || static_cast<unsigned char>(text[0]) != 0xD0) return text;
    // The statuses start with a Cyrillic capital, А..Я: U+0410..U+042F, D0 90..D0 AF in UTF-8;
    // а..п are D0 B0..D0 BF, р..я D1 80..D1 8F.
    const auto second = static_cast<unsigned char>(text[1]);
    // А..П stay under lead byte D0: "Н" D0 9D becomes "н" D0 BD. Р..Я move to lead byte D1: "С" D0
    // A1 becomes "с" D1 81.
    if (second >= 0x90 && second <= 0x9F) {
        text[1] = static_cast<char>(second + 0x20);
    } else if (second >= 0xA0 && second <= 0xAF) {
        text[0] = static_cast<char>(0xD1);
        text[1] = static_cast<char>(second - 0x20);
    }
    return text;
}

// A reason takes the place of the general words, so the two are not joined.
std::string MeterStatusText(const MeterResult& result) {
    return result.Reason.empty() ? std::string(MeterFailureText(result.Failure)) : result.Reason;
}

}  // namespace lumenor
