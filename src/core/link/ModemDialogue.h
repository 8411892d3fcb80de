#pragma once
// The text side of an AT modem, without any line: what its result words mean, how its answer lines
// are put together from bytes that come in pieces, and which numbers and init strings it is given.
// ModemLine holds the dialogue to these words.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumenor {

enum class ModemWord { Other, Ok, Connect, Ring, Busy, NoCarrier, NoAnswer, NoDialtone, Error };

struct ModemReply {
    ModemWord Word = ModemWord::Other;
    int Speed = 0;  // of "CONNECT 9600" and the like; 0 when the modem named none
};

// What one answer line of the modem says; Other for anything that is no result word (an echo of
// the command, an identification).
ModemReply ParseModemReply(std::string_view line);

// A result word that ends a dial or a command unsuccessfully.
bool IsModemFailure(ModemWord word);
// The person's words for a failure word ("номер занят" for BUSY); empty for the others.
std::string_view ModemFailureMeaning(ModemWord word);
// The word as the modem writes it ("NO CARRIER").
std::string_view ModemWordText(ModemWord word);

// Answer lines out of bytes that come in pieces: a line ends at CR or LF, empty lines are none.
class ModemLineReader {
public:
    // A line longer than this is no modem's answer: it is handed out cut.
    static constexpr std::size_t LongestLine = 256;

    void Feed(std::span<const std::uint8_t> bytes);
    // The next whole line, oldest first.
    std::optional<std::string> Next();
    // Bytes fed after the last whole line handed out (data that follows "CONNECT"), taken away.
    std::vector<std::uint8_t> TakeRest();

private:
    std::vector<std::uint8_t> bytes_;
};

// Watches the data stream of a call for the modem's word that the carrier is gone; the word may
// come in pieces.
class CarrierWatch {
public:
    // True once "NO CARRIER" has been seen among the bytes fed so far.
    bool Feed(std::span<const std::uint8_t> bytes);
    void Reset() { tail_.clear(); }

private:
    std::string tail_;
};

// A number a modem can dial: digits, '+', '*', '#', ',' (a pause), 'W' (wait for the dial tone)
// and 'P' (pulse dialling), at most 40 of them.
bool ValidDialNumber(std::string_view number);
// An init string the modem can take after "ATE0": starts with AT, holds no control characters and
// nothing beyond ASCII, at most 60 characters.
bool ValidModemInit(std::string_view init);

}  // namespace lumenor
