// Arbitrary received streams through the Telnet decoder: the same data and commands whatever the
// read boundary, values bounded, data with 0xFF doubled coming back as it was, and negotiations
// answered with at most one reply each.
#include <cstdlib>
#include <vector>

#include "link/TelnetCodec.h"

namespace {

using namespace lumenor::telnet;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool Same(const std::vector<Command>& a, const std::vector<Command>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Verb != b[i].Verb || a[i].Option != b[i].Option || a[i].Value != b[i].Value) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const std::size_t cut = data[0] % (stream.size() + 1);

    Decoder whole, split;
    std::vector<std::uint8_t> wholeData, splitData;
    std::vector<Command> wholeCommands, splitCommands;
    whole.Feed(stream, wholeData, wholeCommands);
    split.Feed(stream.first(cut), splitData, splitCommands);
    split.Feed(stream.subspan(cut), splitData, splitCommands);
    Check(wholeData == splitData);
    Check(Same(wholeCommands, splitCommands));
    Check(wholeData.size() <= stream.size());

    Options options{{OptionBinary, OptionComPort}, {OptionBinary}};
    std::vector<std::uint8_t> replies;
    for (const Command& c : wholeCommands) {
        Check(c.Value.size() <= 64);
        const std::size_t before = replies.size();
        options.Receive(c, replies);
        Check(replies.size() - before <= 3);
    }

    std::vector<std::uint8_t> escaped, back;
    std::vector<Command> none;
    Escape(stream, escaped);
    Decoder again;
    again.Feed(escaped, back, none);
    Check(none.empty());
    Check(back == std::vector<std::uint8_t>(stream.begin(), stream.end()));
    return 0;
}
