/*
 * Keeps the fault choices in function-local statics, grouped by the outcome a test should expect,
 * and hands out spans and references that stay valid while tests iterate over them. FaultSpec
 * joins a command code with a choice's name to form the simulator's argument.
 */
#include "support/FaultKinds.h"

#include <cstdio>

namespace lumenor::test {

using sim::FaultKind;

std::span<const FaultChoice> WaitingFaults() {
    static const FaultChoice choices[] = {
        {"silent", {FaultKind::Silent}, FaultOutcome::Fails},
        {"badsum", {FaultKind::BadChecksum}, FaultOutcome::Fails},
        {"othercode", {FaultKind::OtherCode}, FaultOutcome::Fails},
        {"cut", {FaultKind::Cut}, FaultOutcome::Fails},
    };
    return choices;
}

std::span<const FaultChoice> RiddenOutFaults() {
    static const FaultChoice choices[] = {
        {"echo", {FaultKind::Echo}, FaultOutcome::Tolerated},
        {"noise", {FaultKind::Noise}, FaultOutcome::Tolerated},
        {"split", {FaultKind::Split}, FaultOutcome::Tolerated},
        {"altkind", {FaultKind::AltKind}, FaultOutcome::Tolerated},
    };
    return choices;
}

const FaultChoice& ShortAnswer() {
    static const FaultChoice choice = {"short", {FaultKind::Short}, FaultOutcome::Survives};
    return choice;
}

const FaultChoice& Refusal() {
    // The name spells out the value of NoDataError by hand, so the two must change together.
    static const FaultChoice choice = {"error:0x0400", {FaultKind::ErrorCode, NoDataError}, FaultOutcome::Refused};
    return choice;
}

std::string FaultSpec(int code, const FaultChoice& choice) {
    char prefix[16];
    // Pads to two digits: code 5 with ShortAnswer gives "0x05=short". Even an eight-digit code
    // fits the buffer.
    std::snprintf(prefix, sizeof prefix, "0x%02X=", code);
    return prefix + std::string(choice.Name);
}

}  // namespace lumenor::test
