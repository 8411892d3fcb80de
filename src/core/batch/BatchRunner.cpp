/*
 * Runs one operation over a list of meters while a single port is held. Both RunBatch forms end in
 * RunList, which for each serial number resets the records, sets the session's target and
 * password, runs the operation and turns its ending into a MeterResult for the events. HeldPort
 * and MeterPassword borrow session fields and put them back in their destructors, so an early
 * break restores them too.
 */
#include "batch/BatchRunner.h"

#include "meter/Password.h"

namespace lumenor {

MeterFailure FailureOf(const OperationResult& result) {
    switch (result.End) {
        case OperationEnd::Done: return MeterFailure::None;
        case OperationEnd::NoAnswer: return MeterFailure::NoAnswer;
        case OperationEnd::DeviceError: return MeterFailure::DeviceError;
        case OperationEnd::AccessRefused: return MeterFailure::AccessRefused;
        case OperationEnd::NoPort:
        case OperationEnd::PortLost: return MeterFailure::PortLost;
        case OperationEnd::Cancelled: return MeterFailure::Cancelled;
        case OperationEnd::Refused:
        case OperationEnd::AnsweredNo:
        case OperationEnd::Failed: break;
    }
    return MeterFailure::Other;
}

namespace {

// These two failures concern the whole line, so the round stops; after the others the next meter
// is still tried.
bool EndsTheBatch(MeterFailure f) { return f == MeterFailure::Cancelled || f == MeterFailure::PortLost; }

// Holds the port for the batch and gives the session back as it was, on every way out.
class HeldPort {
public:
    // The target is copied before the port is taken, and the destructor restores it and calls
    // ReleasePort even when opening failed.
    explicit HeldPort(Session& s) : s_(s), target_(s.Target) { opened_ = s.HoldPort(); }
    ~HeldPort() {
        s_.Target = target_;
        s_.ReleasePort();
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    bool Opened() const { return opened_; }

private:
    Session& s_;
    std::optional<MeterTarget> target_;
    bool opened_ = false;
};

// A meter's own password for its operation; the session's own is back after it, on every way out.
class MeterPassword {
public:
    // A null map, or a serial number the map does not hold, leaves the session's password in
    // force.
    MeterPassword(Session& s, const std::map<std::uint32_t, std::string>* passwords, std::uint32_t serial)
        : s_(s), saved_(s.Password) {
        if (!passwords) return;
        // The list's reader has checked that every password fits.
        if (const auto it = passwords->find(serial); it != passwords->end()) PasswordFromText(it->second, s.Password);
    }
    ~MeterPassword() { s_.Password = saved_; }
    MeterPassword(const MeterPassword&) = delete;
    MeterPassword& operator=(const MeterPassword&) = delete;

private:
    Session& s_;
    Password8 saved_;
};

BatchOutcome RunList(Session& s, std::span<const std::uint32_t> serials,
                     const std::map<std::uint32_t, std::string>* passwords, const MeterOperation& operation,
                     const BatchEvents& events) {
    BatchOutcome out;
    out.Total = serials.size();
    // A cancel left over from an earlier operation would otherwise end the batch after its first
    // meter.
    s.Ui.SetCancelled(false);
    HeldPort port(s);
    out.PortOpened = port.Opened();
    bool sent = false;  // some meter's operation has reached the line
    std::size_t i = 0;
    for (; out.PortOpened && i < serials.size(); ++i) {
        const std::uint32_t serial = serials[i];
        if (events.Starting) events.Starting(i, serials.size(), serial);
        InitCounterData(*s.Records);
        s.Target = MeterTarget::BySerial(serial);
        // Scoped to one pass of the loop, so the session's password is back before the next meter
        // looks up its own.
        const MeterPassword password(s, passwords, serial);
        const auto began = std::chrono::steady_clock::now();
        const OperationResult ended = operation(s);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        const bool read = static_cast<bool>(ended);
        const std::string reason = ended.End == OperationEnd::Failed ? ended.Detail : std::string();
        // Once sent is true this branch is closed for the rest of the list, and a refusal counts
        // against its own meter. The break leaves i on the current meter, so the tail insert below
        // reports it.
        if (!read && !ended.ReachedLine() && !sent) {
            out.Refused = true;
            break;
        }
        sent = sent || ended.ReachedLine();
        MeterResult result{i, serial, read, FailureOf(ended), reason, took};
        if (result.Failure == MeterFailure::Cancelled && events.SkipAsked && events.SkipAsked()) {
            result.Failure = MeterFailure::Skipped;
            // Without this the Cancelled() test below would end the round. It comes before
            // ProcessEvents so that a new press handled there still counts.
            s.Ui.SetCancelled(false);
        }
        if (!read) out.NotRead.push_back(serial);
        if (events.Finished) events.Finished(result);
        s.Ui.ProcessEvents();  // a "Прервать" between two meters ends the batch as well
        if (EndsTheBatch(result.Failure) || s.Ui.Cancelled()) {
            out.Stopped = true;
            // The current meter is already in NotRead if it failed; stepping past it keeps the
            // tail insert from adding it again.
            ++i;
            break;
        }
    }
    // With five serials and the third cancelled, the loop adds index 2, i becomes 3 and indexes 3
    // and 4 are added here, so ReadCount is 5 - 3 = 2. If the port did not open, i is 0 and the
    // whole list goes in.
    out.NotRead.insert(out.NotRead.end(), serials.begin() + static_cast<std::ptrdiff_t>(i), serials.end());
    return out;
}

}  // namespace

BatchOutcome RunBatch(Session& s, std::span<const std::uint32_t> serials, const MeterOperation& operation,
                      const BatchEvents& events) {
    return RunList(s, serials, nullptr, operation, events);
}

BatchOutcome RunBatch(Session& s, const MeterList& meters, const MeterOperation& operation,
                      const BatchEvents& events) {
    return RunList(s, meters.Serials, &meters.Passwords, operation, events);
}

}  // namespace lumenor
