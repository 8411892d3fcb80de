#pragma once
// One operation over the meters of a line: on one open port, each meter addressed by its serial
// number in the list's order, with records of its own. Front ends (the window's table, the command
// line) learn of each meter as it starts and ends, and say it in their own words.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/Session.h"
#include "batch/SerialList.h"

namespace lumenor {

// Why a meter was not read.
enum class MeterFailure {
    None,
    NoAnswer,       // no answer in time, every try
    DeviceError,    // the meter refused a request with its error bits
    AccessRefused,  // the password was not accepted
    PortLost,       // the port went away: the rest of the list is not tried
    Cancelled,      // the wait dialog's "Прервать": the rest of the list is not tried
    Skipped,        // the person gave up on this meter only: the round goes on with the next
    Other,          // the operation's own ending (a file that could not be written, ...)
};

struct MeterResult {
    std::size_t Index = 0;  // place in the list, from 0
    std::uint32_t Serial = 0;
    bool Read = false;
    MeterFailure Failure = MeterFailure::None;
    std::string Reason;  // the operation's own words for why, when it gave them (Failure is Other)
    std::chrono::milliseconds Took{0};  // how long the meter's operation ran

    // The same meter with the same ending, however long it took.
    bool operator==(const MeterResult& o) const {
        return Index == o.Index && Serial == o.Serial && Read == o.Read && Failure == o.Failure && Reason == o.Reason;
    }
};

struct BatchOutcome {
    std::size_t Total = 0;
    std::vector<std::uint32_t> NotRead;  // in list order, the meters never tried included
    bool PortOpened = false;
    // The first meter's operation refused before it reached the line (its message shown) and gave
    // no reason of its own: the refusal holds for every meter, so no meter was tried and nothing
    // was sent. Once something has been sent, a meter refused so is a failed meter.
    bool Refused = false;
    // Cancelled, or the port went away.
    bool Stopped = false;

    std::size_t ReadCount() const { return Total - NotRead.size(); }
};

struct BatchEvents {
    std::function<void(std::size_t index, std::size_t total, std::uint32_t serial)> Starting;
    std::function<void(const MeterResult&)> Finished;
    // Asked when a meter's operation was cancelled: true when the person skipped that meter only
    // (the wait is given up as by "Прервать", and the round goes on with the next meter).
    std::function<bool()> SkipAsked;
};

// The operation for one meter: a page's operation run on the session, whose Target names the
// meter, and how it ended. An operation that fails for a reason of its own (the meter's file could
// not be written) ends Failed with the reason in Detail, in the words of a table of meters; that
// meter has failed, and the round goes on, whether anything was sent to it or not.
using MeterOperation = std::function<OperationResult(Session&)>;

// Why a meter was not read, from how its operation ended.
MeterFailure FailureOf(const OperationResult& result);

// Opens the port once, runs operation for each serial number in order and closes the port once.
// The records are set to their start values before each meter; the session's settings, address
// fields included, are left as they were.
BatchOutcome RunBatch(Session& s, std::span<const std::uint32_t> serials, const MeterOperation& operation,
                      const BatchEvents& events = {});
// As above; a meter with a password of its own is read with it, the others with the session's.
BatchOutcome RunBatch(Session& s, const MeterList& meters, const MeterOperation& operation,
                      const BatchEvents& events = {});

}  // namespace lumenor
