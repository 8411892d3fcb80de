#include "support/RequestCodes.h"

#include <array>
#include <sstream>

#include "link/FrameCodec.h"
#include "support/Bytes.h"

namespace lumenor::test {
namespace {

// The bytes of a request line up to its first masked byte: secrets and the checksum that would
// give them away are logged as "**", and they all come after the command code.
Bytes ShownBytes(const std::string& bytesText) {
    std::istringstream words(bytesText);
    std::string shown;
    for (std::string word; words >> word && word != "**";) shown += word + ' ';
    return BytesOf(shown);
}

// -1 when the bytes hold no request frame up to its command code.
int CommandCodeOf(const Bytes& wire) {
    static constexpr std::uint8_t RequestKinds[] = {KindSerial, KindSystem, KindGroup};
    std::array<std::uint8_t, MaxDecodedFrame> decoded{};
    std::size_t dataLength = 0, decodedLength = 0;
    const std::uint32_t result = DecodeFrame(wire, RequestKinds, dataLength, decoded, decodedLength);
    if (StateOf(result) < CommandRead || decodedLength <= CommandPos) return -1;
    return decoded[CommandPos];
}

}  // namespace

std::vector<int> RequestCodesOf(const std::string& logText) {
    static const std::string label = "\tЗапрос:\t";
    std::vector<int> codes;
    std::istringstream log(logText);
    for (std::string line; std::getline(log, line);) {
        const auto at = line.find(label);
        if (at == std::string::npos) continue;
        if (const int code = CommandCodeOf(ShownBytes(line.substr(at + label.size()))); code >= 0) codes.push_back(code);
    }
    return codes;
}

}  // namespace lumenor::test
