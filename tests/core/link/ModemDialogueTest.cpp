// The words of an AT modem: its result lines, read out of bytes that come in pieces, and the numbers
// and init strings it may be given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/ModemDialogue.h"

namespace lumenor {
namespace {

// The span only borrows the string's storage, so the string must outlive every use of it.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A word must match whole once the blanks around it are dropped: "OKAY", "CONNECTED" and "ERROR 3"
// all come back as Other. CONNECT alone may carry a tail.
TEST(ModemDialogue, ResultWordsAreReadWithTheSpeedOfAConnect) {
    const struct {
        std::string Line;
        ModemWord Word;
        // The digits after CONNECT, so "CONNECT 9600/V110" gives 9600; 0 when the line has none.
        int Speed;
        bool Failure;
    } cases[] = {
        {"OK", ModemWord::Ok, 0, false},
        {" OK ", ModemWord::Ok, 0, false},
        {"OKAY", ModemWord::Other, 0, false},
        {"CONNECT", ModemWord::Connect, 0, false},
        {"CONNECT 9600", ModemWord::Connect, 9600, false},
        {"CONNECT 9600/V110", ModemWord::Connect, 9600, false},
        {"CONNECTED", ModemWord::Other, 0, false},
        {"RING", ModemWord::Ring, 0, false},
        {"BUSY", ModemWord::Busy, 0, true},
        {"NO CARRIER", ModemWord::NoCarrier, 0, true},
        {"NO ANSWER", ModemWord::NoAnswer, 0, true},
        {"NO DIALTONE", ModemWord::NoDialtone, 0, true},
        {"NO DIAL TONE", ModemWord::NoDialtone, 0, true},
        {"ERROR", ModemWord::Error, 0, true},
        {"ATD123", ModemWord::Other, 0, false},  // an echo of the command
        {"ERROR 3", ModemWord::Other, 0, false},
        {"", ModemWord::Other, 0, false},
    };
    for (const auto& c : cases) {
        const ModemReply reply = ParseModemReply(c.Line);
        EXPECT_EQ(reply.Word, c.Word) << c.Line;
        EXPECT_EQ(reply.Speed, c.Speed) << c.Line;
        EXPECT_EQ(IsModemFailure(reply.Word), c.Failure) << c.Line;
        // A meaning exists exactly for the words counted as failures, so a new failing word has to
        // be known to both functions.
        EXPECT_EQ(ModemFailureMeaning(reply.Word).empty(), !c.Failure) << c.Line;
    }
    // "NO DIALTONE" and "NO DIAL TONE" parse to the same word, and its text is the first spelling.
    EXPECT_EQ(ModemWordText(ModemWord::NoDialtone), "NO DIALTONE");
}

// Empty lines are skipped, and a line may be split anywhere, even inside its number. Once CONNECT
// is read, only its own CR LF is taken off; whatever follows is data and is no longer cut into
// lines.
TEST(ModemDialogue, LinesAreAssembledFromPiecesAndTheDataAfterConnectIsKept) {
    const struct {
        std::vector<std::string> Pieces;
        // A line with no end is cut at 256 bytes: 300 x's give one line of 256 and leave 44 as the
        // rest.
        std::vector<std::string> Lines;
        // What TakeRest hands back: the data after CONNECT, or a line still waiting for its end,
        // such as "NO CARR".
        std::string Rest;
    } cases[] = {
        {{"\r\nOK\r\n"}, {"OK"}, ""},
        {{"AT\r", "\r\nO", "K", "\r\n"}, {"AT", "OK"}, ""},
        {{"\r\nCONNECT 96", "00\r\n\x7e\x01"}, {"CONNECT 9600"}, "\x7e\x01"},
        {{"\r\nCONNECT\r\n\r\x01"}, {"CONNECT"}, "\r\x01"},  // a data byte that is a CR stays
        {{"\n\n\r\r", "OK\r\n"}, {"OK"}, ""},
        {{"NO CARR"}, {}, "NO CARR"},
        {{std::string(300, 'x')}, {std::string(256, 'x')}, std::string(44, 'x')},
    };
    for (const auto& c : cases) {
        ModemLineReader reader;
        std::vector<std::string> lines;
        for (const std::string& piece : c.Pieces) {
            // Lines are drained after each piece, so "AT" is out before the "\r\n" that opens the
            // next piece arrives.
            reader.Feed(Bytes(piece));
            while (auto line = reader.Next()) lines.push_back(*line);
        }
        EXPECT_EQ(lines, c.Lines) << c.Pieces.front();
        const std::vector<std::uint8_t> rest = reader.TakeRest();
        EXPECT_EQ(std::string(rest.begin(), rest.end()), c.Rest) << c.Pieces.front();
    }
}

// The watch keeps its partial match between calls, so "NO C", "ARR", "IER" is seen, while the 0x01
// between "NO CARRIE" and "R" breaks the match.
TEST(ModemDialogue, ALostCarrierIsSeenInTheDataEvenInPieces) {
    const struct {
        std::vector<std::string> Pieces;
        bool Seen;
    } cases[] = {
        {{"\x7e\x01\x02\r\nNO CARRIER\r\n"}, true},
        {{"\x7e\x01\r\nNO C", "ARR", "IER\r\n"}, true},
        {{"NO CARRIE"}, false},
        {{"NO CARRIE", "\x01R"}, false},
        {{"\x7e\x01\x02\x03"}, false},
    };
    for (const auto& c : cases) {
        CarrierWatch watch;
        bool seen = false;
        // Feed stands left of the ||, so each piece still reaches the watch after a match.
        for (const std::string& piece : c.Pieces) seen = watch.Feed(Bytes(piece)) || seen;
        EXPECT_EQ(seen, c.Seen) << c.Pieces.front();
    }
}

TEST(ModemDialogue, NumbersAndInitStringsAreChecked) {
    for (const char* number : {"123", "+79001234567", "*99#", "8W4951234567", "P123,,45", "0"})
        EXPECT_TRUE(ValidDialNumber(number)) << number;
    // The last number is 40 digits and a letter, 41 characters in all.
    for (const char* number : {"", "12 34", "123;", "12a", "w123", "12\r", "ATD123", "1234567890123456789012345678901234567890X"})
        EXPECT_FALSE(ValidDialNumber(number)) << number;
    for (const char* init : {"AT", "AT&F", "at+cbst=7,0,1", "ATS0=0 E0 V1"}) EXPECT_TRUE(ValidModemInit(init)) << init;
    // Control characters, DEL and bytes outside ASCII are refused even after a good AT.
    for (const char* init : {"", "A", "&F", "XAT", "AT\r", "AT\x1b", "AT\x7f", "AT\xd0\xb0"})
        EXPECT_FALSE(ValidModemInit(init)) << init;
    // AT and 59 letters make 61 characters, which is too long.
    EXPECT_FALSE(ValidModemInit("AT" + std::string(59, 'Z')));
}

}  // namespace
}  // namespace lumenor
