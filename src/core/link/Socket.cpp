#include "link/Socket.h"

namespace lumenor {
namespace {

struct FaultWords {
    SocketFault Fault;
    const char* Words;
};

constexpr FaultWords Words[] = {
    {SocketFault::NoSuchHost, "нет такого узла"},
    {SocketFault::Refused, "соединение отвергнуто"},
    {SocketFault::NoRoute, "нет пути к узлу"},
    {SocketFault::TimedOut, "нет ответа в отведенное время"},
    {SocketFault::Cancelled, "прервано"},
    {SocketFault::Closed, "соединение закрыто другой стороной"},
    {SocketFault::Reset, "соединение разорвано"},
    {SocketFault::Failed, "ошибка сети"},
};

}  // namespace

std::string SocketErrorText(const SocketError& error) {
    std::string text = "ошибка сети";
    for (const FaultWords& w : Words)
        if (w.Fault == error.Fault) text = w.Words;
    if (!error.System.empty()) text += " (" + error.System + ")";
    return text;
}

}  // namespace lumenor
