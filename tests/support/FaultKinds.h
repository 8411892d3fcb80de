#pragma once
// The simulated meter's faults on one command and what each must lead to, whichever front end runs
// the operation: the window's and the command line's fault matrices share this classification and
// check it each against what their user sees.
#include <cstdint>
#include <span>
#include <string>

#include "SimMeter.h"

namespace lumenor::test {

enum class FaultOutcome {
    Fails,      // the command's error message, the operation ends
    Refused,    // the meter's error message, then the command's, the operation ends
    Tolerated,  // exactly what the clean run did
    Survives,   // anything the program says, as long as it ends cleanly
};

struct FaultChoice {
    const char* Name;  // the simulator's word for the fault, as in "--fault CODE=NAME"
    sim::Fault F;
    FaultOutcome Expect;
};

// The device error the refusal answers with, and the message it must bring.
inline constexpr std::uint16_t NoDataError = 0x0400;
inline constexpr char NoDataMessage[] = "Запрошенная информация отсутствует";

// No answer, a bad checksum, another command code, an answer cut off: the program waits out the
// answer limit and the command fails. One path in the program, so a matrix may take them in turn.
std::span<const FaultChoice> WaitingFaults();
// An echo of the request, noise before the answer, an answer in two pieces, the other answer kind:
// the program rides them out with the clean run's result.
std::span<const FaultChoice> RiddenOutFaults();
// A well-framed answer whose data field lacks its second half.
const FaultChoice& ShortAnswer();
// The meter refuses the command with NoDataError.
const FaultChoice& Refusal();

// The simulator's --fault argument that puts the fault on every request of code: "0x2B=silent".
std::string FaultSpec(int code, const FaultChoice& choice);

}  // namespace lumenor::test
