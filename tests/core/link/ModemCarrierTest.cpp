// The dialling line watching the modem's carrier detect line during a call: a carrier that was on
// and goes off is a lost call; a line that never showed it on (or cannot be read) is no sign.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/ModemLine.h"

namespace lumenor::test {
namespace {

// A modem that answers every command line at once: OK, and CONNECT to a dial.
struct AnsweringModem final : Line {
    bool Open(const LineWait&) override { return open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void Discard() override { incoming_.clear(); }
    std::optional<TimePoint> Send(std::span<const std::uint8_t> bytes, int, const LineWait&) override {
        const std::string line(bytes.begin(), bytes.end());
        const std::string reply = line.rfind("ATD", 0) == 0 ? "\r\nCONNECT 9600\r\n" : "\r\nOK\r\n";
        incoming_.insert(incoming_.end(), reply.begin(), reply.end());
        return std::chrono::steady_clock::now();
    }
    bool Take(std::vector<std::uint8_t>& into, std::size_t most) override {
        for (; most > 0 && !incoming_.empty(); --most, incoming_.pop_front()) into.push_back(incoming_.front());
        return open_;
    }
    void WaitForInput(int, int) override {}
    bool Lost() const override { return Gone; }
    std::string LostReason() const override { return "pulled"; }
    PortResult Result() const override { return PortResult::Ok; }
    const std::string& LastError() const override { return none_; }
    LineTiming Timing() const override { return {9600, 0}; }

    bool Gone = false;

private:
    bool open_ = false;
    std::deque<std::uint8_t> incoming_;
    std::string none_;
};

TEST(ModemCarrier, ACarrierOnceOnThatGoesOffLosesTheCall) {
    const struct {
        const char* Name;
        std::vector<std::optional<bool>> Readings;  // at the connect, then one per wait
        bool Lost;
    } cases[] = {
        {"on, then off", {true, true, false}, true},
        {"off from the start (no such wire)", {false, false, false}, false},
        {"on once the call settled, then off", {false, true, false}, true},
        {"always on", {true, true, true}, false},
        {"not readable", {std::nullopt, std::nullopt, std::nullopt}, false},
    };
    for (const auto& c : cases) {
        auto serial = std::make_unique<AnsweringModem>();
        AnsweringModem& modem = *serial;
        std::size_t reading = 0;
        ModemLine line(std::move(serial), {"COM3", "123", "", 5, 2000, [&] { return c.Readings.at(reading); }});
        std::vector<std::string> notes;
        line.SetNotes([&](std::string_view text) { notes.emplace_back(text); });
        ASSERT_TRUE(line.Open({})) << c.Name << ": " << line.LastError();
        for (reading = 1; reading < c.Readings.size(); ++reading) line.WaitForInput(0, 0);
        EXPECT_EQ(line.Lost(), c.Lost) << c.Name;
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(line.Take(bytes, 10), !c.Lost) << c.Name;
        if (c.Lost) {
            EXPECT_EQ(line.LostReason(), "COM3: модем: связь прервана (нет несущей, DCD)") << c.Name;
            EXPECT_EQ(notes.back(), "модем: связь прервана (нет несущей, DCD)") << c.Name;
        }
        // The hang-up that would follow is the end-to-end tests' part.
        modem.Gone = true;
        reading = 0;
    }
}

}  // namespace
}  // namespace lumenor::test
