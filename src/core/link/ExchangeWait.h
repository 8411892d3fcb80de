#pragma once
// What the link's waits on the line ask of whoever runs the exchanges: the person's input between
// slices, the progress of the wait for an answer, and whether the person gave up. The link itself
// shows nothing.
namespace lumenor {

class ExchangeWait {
public:
    virtual ~ExchangeWait() = default;
    // Between two slices of a wait (opening, sending): false once the person gave up.
    virtual bool KeepWaiting() = 0;
    // A slice of the wait for an answer, percent of its time limit gone (0..100): false once the
    // person gave up.
    virtual bool Progress(int percent) = 0;
    virtual bool Cancelled() const = 0;
};

// Nobody is waiting: the waits run to their limits (a tool without a person, a benchmark).
class NobodyWaits final : public ExchangeWait {
public:
    bool KeepWaiting() override { return true; }
    bool Progress(int) override { return true; }
    bool Cancelled() const override { return false; }
};

}  // namespace lumenor
