#pragma once
// How opening the line for an operation ended, with what the person is to be told about it; the
// session decides how it is told.
#include <cstdint>
#include <string>

namespace lumenor {

enum class StartOutcome : std::uint8_t {
    Open,
    NoPort,         // "Нет" was chosen: no port, nothing to tell
    LogRefused,     // the exchange log would refuse its first line: Reason says why; nothing was sent
    LineNotOpened,  // Port is the name chosen, Reason the line's own words (or why the name makes no line)
};

struct StartResult {
    StartOutcome Outcome = StartOutcome::Open;
    std::string Port;
    std::string Reason;

    explicit operator bool() const { return Outcome == StartOutcome::Open; }
};

}  // namespace lumenor
