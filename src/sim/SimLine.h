#pragma once
// Several simulated meters on one pair of wires: every meter hears every frame, each answers only
// its own, and answers given at once collide.
#include <cstdint>
#include <vector>

#include "SimMeter.h"

namespace lumenor::sim {

// count meters made from first: serial and system numbers counted up from its own, everything else
// (group address, passwords, history) the same, so a group frame reaches all of them.
std::vector<SimState> LineOfMeters(const SimState& first, int count);

// What a receiver gets when several meters answer at once. Meters that answer the same request
// start together, so their bytes overlap position by position. As long as every answer holds the
// same byte, the line carries it cleanly. From the first byte they differ in (their serial numbers
// come before the command code), their drivers fight and hold the pair in neither state; the
// receiver reads that as a break, 0x00 for every byte time, until the longest answer is over. So a
// collision takes the longest answer's time, and since 0x00 is none of the framing bytes and its
// top bit is clear, the frame neither ends nor turns into a refusal: the receiver waits out a
// broken answer. (Bitwise OR or AND would not do: with a plain-sum checksum they can rebuild one
// meter's good answer.) Identical answers overlap cleanly, as they would on the wires.
std::vector<std::uint8_t> Collide(const std::vector<std::vector<std::uint8_t>>& answers);

class SimLine {
public:
    explicit SimLine(std::vector<SimState> states);  // none: one meter in the default state

    std::size_t Size() const { return meters_.size(); }
    SimMeter& Meter(std::size_t index = 0) { return meters_.at(index); }
    const SimMeter& Meter(std::size_t index = 0) const { return meters_.at(index); }

    // Every meter acts on the request; the writes to put on the line. One meter answering alone is
    // heard exactly as it answered; several answering at once are heard as one collision.
    std::vector<std::vector<std::uint8_t>> Handle(const std::vector<std::uint8_t>& decoded, std::size_t dataLength,
                                                  const std::vector<std::uint8_t>& encoded);
    void LineByte(std::uint8_t byte);
    bool LineGone() const;  // one meter's Vanish fault takes the whole line

private:
    std::vector<SimMeter> meters_;
};

}  // namespace lumenor::sim
