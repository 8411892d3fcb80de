/*
 * Passes each request and each line byte to every meter and folds their answers into what the line
 * carries. Handle returns a lone answer with its separate writes intact; several are flattened by
 * Joined and merged by Collide into one write. The meters are built once, from states such as
 * LineOfMeters makes, and keep their own state from one request to the next.
 */
#include "SimLine.h"

#include <algorithm>

namespace lumenor::sim {
namespace {

constexpr std::uint8_t BreakByte = 0x00;

std::vector<std::uint8_t> Joined(const std::vector<std::vector<std::uint8_t>>& writes) {
    std::vector<std::uint8_t> all;
    for (const auto& w : writes) all.insert(all.end(), w.begin(), w.end());
    return all;
}

// Needs at least one answer. A position past the end of any answer counts as a disagreement, so
// the tail of a longer answer is heard as breaks.
bool AllAgreeAt(const std::vector<std::vector<std::uint8_t>>& answers, std::size_t pos) {
    const auto& first = answers.front();
    return std::all_of(answers.begin(), answers.end(),
                       [&](const auto& a) { return pos < a.size() && pos < first.size() && a[pos] == first[pos]; });
}

}  // namespace

std::vector<SimState> LineOfMeters(const SimState& first, int count) {
    std::vector<SimState> states;
    for (int k = 0; k < count; ++k) {
        SimState s = first;
        s.SerialNumber += static_cast<std::uint32_t>(k);
        s.SystemNumber += static_cast<std::uint32_t>(k);
        states.push_back(std::move(s));
    }
    return states;
}

std::vector<std::uint8_t> Collide(const std::vector<std::vector<std::uint8_t>>& answers) {
    if (answers.empty()) return {};
    std::size_t longest = 0;
    for (const auto& a : answers) longest = std::max(longest, a.size());
    std::vector<std::uint8_t> heard(longest, BreakByte);
    // Stops for good at the first difference, even if later bytes match again: 10 01 05 07 against
    // 10 02 05 is heard as 10 00 00 00.
    for (std::size_t pos = 0; pos < longest && AllAgreeAt(answers, pos); ++pos) heard[pos] = answers.front()[pos];
    return heard;
}

SimLine::SimLine(std::vector<SimState> states) {
    // Keeps the line from being empty, so Meter() with its default index has something to return.
    if (states.empty()) states.push_back(DefaultState());
    meters_.reserve(states.size());
    for (SimState& s : states) meters_.emplace_back(std::move(s));
}

std::vector<std::vector<std::uint8_t>> SimLine::Handle(const std::vector<std::uint8_t>& decoded,
                                                       std::size_t dataLength,
                                                       const std::vector<std::uint8_t>& encoded) {
    std::vector<std::vector<std::vector<std::uint8_t>>> answers;
    // The loop goes on after an answer because every meter has to act on the frame and record it.
    // An empty result means that meter stays silent; a request to serial address 0 makes them all
    // candidates to answer.
    for (SimMeter& meter : meters_) {
        auto writes = meter.Handle(decoded, dataLength, encoded);
        if (!writes.empty()) answers.push_back(std::move(writes));
    }
    if (answers.empty()) return {};
    if (answers.size() == 1) return std::move(answers.front());
    std::vector<std::vector<std::uint8_t>> overlapping;
    for (const auto& writes : answers) overlapping.push_back(Joined(writes));
    return {Collide(overlapping)};
}

void SimLine::LineByte(std::uint8_t byte) {
    for (SimMeter& meter : meters_) meter.LineByte(byte);
}

bool SimLine::LineGone() const {
    return std::any_of(meters_.begin(), meters_.end(), [](const SimMeter& m) { return m.LineGone(); });
}

}  // namespace lumenor::sim
