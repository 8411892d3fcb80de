#include "batch/BatchRunner.h"

#include "meter/Password.h"

namespace lumenor {
namespace {

MeterFailure FailureOf(const Session& s) {
    if (s.Ui.Cancelled()) return MeterFailure::Cancelled;
    if (s.Link.PortLost() || !s.Link.IsOpen()) return MeterFailure::PortLost;
    if (s.AccessRefused) return MeterFailure::AccessRefused;
    if (!s.LastFailure) return MeterFailure::Other;
    switch (s.LastFailure->Outcome) {
        case ExchangeOutcome::NoAnswer: return MeterFailure::NoAnswer;
        case ExchangeOutcome::DeviceError: return MeterFailure::DeviceError;
        case ExchangeOutcome::PortLost:
        case ExchangeOutcome::NoPort: return MeterFailure::PortLost;
        case ExchangeOutcome::Cancelled: return MeterFailure::Cancelled;
        case ExchangeOutcome::Done: break;
    }
    return MeterFailure::Other;
}

bool EndsTheBatch(MeterFailure f) { return f == MeterFailure::Cancelled || f == MeterFailure::PortLost; }

// Holds the port for the batch and gives the session back as it was, on every way out.
class HeldPort {
public:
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
        s.OperationStarted = false;
        std::string reason;
        const MeterPassword password(s, passwords, serial);
        const bool read = operation(s, reason);
        const bool started = s.OperationStarted;
        if (!read && !started && reason.empty() && !sent) {
            out.Refused = true;
            break;
        }
        sent = sent || started;
        // What the session holds of a failure is the last started operation's, maybe another meter's.
        const MeterFailure failure = read ? MeterFailure::None
                                     : reason.empty() && started ? FailureOf(s)
                                                                 : MeterFailure::Other;
        const MeterResult result{i, serial, read, failure, reason};
        if (!read) out.NotRead.push_back(serial);
        if (events.Finished) events.Finished(result);
        s.Ui.ProcessEvents();  // a "Прервать" between two meters ends the batch as well
        if (EndsTheBatch(result.Failure) || s.Ui.Cancelled()) {
            out.Stopped = true;
            ++i;
            break;
        }
    }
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
