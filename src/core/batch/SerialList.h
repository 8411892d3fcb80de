#pragma once
// The meters of one line as a list of serial numbers: typed as "1001,1002,1003" or kept in a text
// file, one a line. A list is taken whole or not at all, so that a typing error never reads
// the wrong meters or skips one silently.
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "link/Exchange.h"

namespace lumenor {

// The largest list file read: a line carries tens of meters, and a million serial numbers would
// still fit in a tenth of this.
inline constexpr std::uintmax_t MaxSerialListFileSize = 1024 * 1024;

// Serial numbers a list may hold. 0 is left out: a request to it is answered by whichever meter
// hears it, so it could never name one meter of the list.
inline constexpr std::uint32_t FirstListSerial = 1;
inline constexpr std::uint32_t LastListSerial = HighestAddress;

// The meters of a list, and the passwords of those that have their own (as typed, already checked
// to fit a meter's password); the others take the operation's password.
struct MeterList {
    std::vector<std::uint32_t> Serials;
    std::map<std::uint32_t, std::string> Passwords;
    bool operator==(const MeterList&) const = default;
};

// Each entry between commas, blanks around it trimmed. Empty with error set (naming the entry and
// its position) when an entry is not a serial number or repeats one, or when the list is empty.
std::vector<std::uint32_t> ParseSerialList(std::string_view text, std::string& error);

// The text of a list file: one meter a line, its serial number and, after blanks or a TAB, its own
// password; blanks around them trimmed; a "#" that starts a line or follows a blank starts a
// comment to the line's end; blank lines are skipped; LF or CR LF line ends. Errors name the entry
// and its line, never a password.
MeterList ParseMeterLines(std::string_view text, std::string& error);
// Their serial numbers alone.
std::vector<std::uint32_t> ParseSerialLines(std::string_view text, std::string& error);

// The list file, read with a size bound (a larger file is refused unread), then as above. A list
// that holds a password is refused unless the file is its user's alone. The null device is an
// empty list.
MeterList ReadMeterListFile(const std::string& fileName, std::string& error);
std::vector<std::uint32_t> ReadSerialListFile(const std::string& fileName, std::string& error);

// The list from standard input ("@-"), read to its end within the same size bound.
MeterList ReadMeterListStream(std::istream& in, std::string& error);

}  // namespace lumenor
