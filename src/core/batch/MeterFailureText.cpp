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
        case MeterFailure::Other: break;
    }
    return "Не считан";
}

std::string MeterStatusText(const MeterResult& result) {
    return result.Reason.empty() ? std::string(MeterFailureText(result.Failure)) : result.Reason;
}

}  // namespace lumenor
