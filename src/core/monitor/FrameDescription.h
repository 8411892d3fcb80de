#pragma once
// One frame of the line in plain words: who sent it, to or from whom, which command, the values
// it carries and whether it is sound.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumenor {

enum class FrameDirection { Request, Answer, Group, Noise };

// Mismatch: an answer to another command than the last request, or from another meter than the one
// that request went to. Echo: the last request once more, before anything else came back. Timeout:
// a sound request whose answer never came in time (a row's status; no frame reads so by itself).
enum class FrameStatus { Ok, Checksum, Escape, Cut, Error, Mismatch, Echo, Timeout };

// The word a status is written as in the monitor's CSV: ok checksum escape cut error mismatch echo
// timeout.
std::string_view StatusWord(FrameStatus status);

struct DescribedField {
    std::string Name;
    std::string Value;  // with its unit; dates as dd.mm.yyyy; a secret reads "**"
};

struct FrameDescription {
    FrameDirection Direction = FrameDirection::Noise;
    std::uint8_t Kind = 0;
    std::uint32_t Address = 0;
    std::uint8_t Code = 0;
    std::string Title;  // the command's title; a group command's caption
    std::vector<DescribedField> Fields;
    FrameStatus Status = FrameStatus::Ok;
    std::vector<std::string> DeviceErrors;  // the texts of the error bits an error answer sets
    std::vector<std::uint8_t> Bytes;        // as given, but a hidden byte reads 0x2A
    std::vector<std::uint8_t> Mask;         // a LogMask per byte: as given, and a request's secrets
};

}  // namespace lumenor
