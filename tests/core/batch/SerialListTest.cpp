// The serial-number list of a batch, typed or from a file: taken whole or refused whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <span>

#include "batch/SerialList.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;
using Serials = std::vector<std::uint32_t>;

// Feeds texts and files to the three list readers and compares the numbers and the message each
// gives back. The cases share one table form: ExpectLists calls the reader with Text, which is the
// list itself in the first two tests and a file name in the last. An empty Expected stands for a
// refusal, which works because a list without numbers is itself refused.
struct Case {
    const char* Text;
    Serials Expected;   // empty: refused
    const char* Error;  // a part of the message (the entry and its place)
};

// Each case's list, or its refusal with a message naming the entry and its place.
template <typename Parse>
void ExpectLists(std::span<const Case> cases, const Parse& parse) {
    for (const Case& c : cases) {
        // A fresh string for each case, so a message from an earlier refusal cannot pass for this
        // one's.
        std::string error;
        EXPECT_EQ(parse(c.Text, error), c.Expected) << c.Text;
        if (c.Expected.empty()) {
            EXPECT_THAT(error, HasSubstr(c.Error)) << c.Text;
        } else {
            EXPECT_EQ(error, "") << c.Text;
        }
    }
}

TEST(SerialListTest, CommaListTakesSerialNumbersAndRefusesTheWholeListForOneBadEntry) {
    const Case cases[] = {
        {"1001,1002,1003", {1001, 1002, 1003}, ""},
        {" 1001 , 1002\t", {1001, 1002}, ""},
        {"4294967294", {4294967294u}, ""},
        {"1", {1}, ""},
        {"1001,abc,1003", {}, "позиция 2: \"abc\" не серийный номер"},
        {"1001,4294967295", {}, "позиция 2: \"4294967295\""},
        {"1001,99999999999999999999", {}, "позиция 2: \"99999999999999999999\""},
        {"0", {}, "позиция 1: \"0\" не серийный номер (от 1 до 4294967294)"},
        {"-5", {}, "позиция 1: \"-5\""},
        {"+5", {}, "позиция 1: \"+5\""},
        {"1001,,1002", {}, "позиция 2: \"\""},
        {"1001,\x1B[31m", {}, "позиция 2: \"\\x1B[31m\""},
        {"1001,", {}, "позиция 2: \"\""},
        {"1001,1002,1001", {}, "позиция 3: номер 1001 повторяет позиция 1"},
        {"", {}, "Список серийных номеров пуст"},
        {"  ", {}, "Список серийных номеров пуст"},
    };
    ExpectLists(cases, ParseSerialList);
}

TEST(SerialListTest, FileTextTakesOneSerialNumberALineSkippingBlankAndCommentLines) {
    const Case cases[] = {
        {"1001\n1002\n", {1001, 1002}, ""},
        {"1001\r\n1002\r\n", {1001, 1002}, ""},
        {"\xEF\xBB\xBF" "1001\r\n", {1001}, ""},
        {"# line 7\n\n  1001  \n\t\n#1002\n  # 1003\n1004", {1001, 1004}, ""},
        {"1001\n\n1001x\n", {}, "строка 3: \"1001x\" не серийный номер"},
        {"1001\n# x\n1002\n1001\n", {}, "строка 4: номер 1001 повторяет строка 1"},
        {"1001,1002\n", {}, "строка 1: \"1001,1002\""},
        {"# nothing here\n\n", {}, "пуст"},
        // A terminal would obey these (a title set, the screen cleared) if they were echoed as they stand.
        {"1001\n\x1B]0;owned\x07\x1B[2J\x7F\n", {}, "строка 2: \"\\x1B]0;owned\\x07\\x1B[2J\\x7F\" не серийный номер"},
        {"1001\n\xC2\x9B" "31m\xFF\n", {}, "строка 2: \"\\xC2\\x9B31m\\xFF\""},
    };
    ExpectLists(cases, ParseSerialLines);
}

TEST(SerialListTest, FileIsReadWithASizeBoundAndNamedInItsMessages) {
    TempDir dir;
    WriteFile(dir.File("good.txt"), "# line 5\r\n1001\r\n1002\r\n");
    WriteFile(dir.File("bad.txt"), "1001\nx\n");
    {
        // Seeking to the last byte and writing one makes a 16 MB file without producing its
        // contents. The inner block closes the stream, so the full size is on disk before the file
        // is read.
        std::ofstream big(dir.File("big.txt"), std::ios::binary);
        big.seekp(16 * 1024 * 1024 - 1);
        big.put('\n');
    }
    std::filesystem::create_directory(dir.File("folder"));
    const Case cases[] = {
        {"good.txt", {1001, 1002}, ""},
        {"bad.txt", {}, "bad.txt\", строка 2: \"x\""},
        {"big.txt", {}, "big.txt\" больше 1 МБ"},
        {"folder", {}, "folder\" - папка, а не файл"},
        {"missing.txt", {}, "Не удалось прочитать файл списка серийных номеров"},
    };
    // The table holds bare names and the temporary directory is added here; missing.txt is never
    // created, which gives the unreadable case.
    ExpectLists(cases, [&](const char* name, std::string& error) { return ReadSerialListFile(dir.File(name), error); });
}

// A line may carry the meter's own password and end in a comment; a refusal never shows a password.
TEST(SerialListTest, ALineTakesTheMetersOwnPasswordAndATrailingComment) {
    const struct {
        const char* Text;
        MeterList Expected;
        const char* Error;  // a part of the message when refused
    } cases[] = {
        {"1001 secret77\n1002\n", {{1001, 1002}, {{1001, "secret77"}}}, ""},
        {"1001\tsecret77 \t# the one by the door\r\n", {{1001}, {{1001, "secret77"}}}, ""},
        {"1001 # no password, only a comment\n1002# not a comment\n", {}, "строка 2: \"1002#\""},
        {"1001 pa#ss\n", {{1001}, {{1001, "pa#ss"}}}, ""},
        {"1001  # 1002 hidden\n#1003 gone\n", {{1001}, {}}, ""},
        {"1001 s3cr3t extra\n", {}, "строка 1: после пароля лишний текст"},
        {"1001 ключ7\n", {}, "строка 1: Пароль может содержать только символы с кодами от 0 до 255"},
        {"1001 one\n1001 two\n", {}, "строка 2: номер 1001 повторяет строка 1"},
        {"# only a comment\n", {}, "Список серийных номеров пуст"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string error;
        EXPECT_EQ(ParseMeterLines(c.Text, error), c.Expected);
        if (c.Expected.Serials.empty()) {
            EXPECT_THAT(error, HasSubstr(c.Error));
            for (const char* secret : {"s3cr3t", "extra", "ключ7", "one", "two"})
                EXPECT_THAT(error, ::testing::Not(HasSubstr(secret)));
        } else {
            EXPECT_EQ(error, "");
        }
    }
}

// A password typed into a comma list, which takes none, stays unsaid in the refusal.
TEST(SerialListTest, APasswordInACommaListIsRefusedUnsaid) {
    std::string error;
    EXPECT_TRUE(ParseSerialList("1001, 1002 secret77", error).empty());
    EXPECT_EQ(error, "Список серийных номеров, позиция 2: после \"1002\" лишний текст (пароль счетчика указывается "
                     "только в списке по одному счетчику в строке)");
}

TEST(SerialListTest, StandardInputGivesAListAndAnEmptyOneIsRefused) {
    std::string error;
    std::istringstream list("3141592 secret77 # door\n1002\n");
    EXPECT_EQ(ReadMeterListStream(list, error), (MeterList{{3141592, 1002}, {{3141592, "secret77"}}}));
    EXPECT_EQ(error, "");
    std::istringstream empty("");
    EXPECT_TRUE(ReadMeterListStream(empty, error).Serials.empty());
    EXPECT_EQ(error, "Список серийных номеров со стандартного ввода: пустой список");
}

}  // namespace
}  // namespace lumenor::test
