// An observer of the exchanges sees each request and answer line as the log has it, secrets
// masked alike, once the line is in the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ExchangeLog.h"
#include "link/MeterLink.h"
#include "meter/Crc32.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using ::testing::EndsWith;

// The bytes part of a log line ("F7 50 ** ... \r\n" after the label's tab).
std::string BytesPart(const std::string& line) { return line.substr(line.rfind('\t') + 1); }

class RecordingObserver : public ExchangeObserver {
public:
    struct Seen {
        bool request;
        std::string shown;      // the bytes with the mask, rendered as the log renders them
        std::string logBefore;  // the log file as it was during the call
        std::string stamp;      // the time stamp given, as the log writes it
    };
    explicit RecordingObserver(std::string logName) : logName_(std::move(logName)) {}
    void Logged(const LoggedBytes& logged) override {
        const std::string line = LogLine(false, "", logged.Bytes, 0, logged.Mask);
        seen.push_back({logged.Request, BytesPart(line), ReadFile(logName_), LogTimeStamp(logged.Stamp)});
    }
    void Ended(const ExchangeResult& result) override { ended.push_back(result.Outcome);
    }
    std::vector<Seen> seen;
    std::vector<ExchangeOutcome> ended;

private:
    std::string logName_;
};

class ExchangeObserverTest : public SimFixture {};

TEST_F(ExchangeObserverTest, SeesEveryLineAsLoggedWithItsMasksAfterItIsWritten) {
    StartSim();
    RecordingObserver observer(dir.File("lumenor.log"));
    session->Link.SetObserver(&observer);
    Cardinal serial = 0;
    Challenge challenge{};
    ASSERT_TRUE(session->Commands.CheckCounter(MeterTarget{}, 1, challenge, serial));
    Byte level = 0;
    ASSERT_TRUE(session->Commands.OpenCounter(MeterTarget::BySerial(serial), 1,
                                              GetAccessCode(challenge, session->Password), level));

    // The log: an empty line, request, answer, for each command.
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 6u);
    ASSERT_EQ(observer.seen.size(), 4u) << "the empty lines carry nothing to see";
    const std::size_t lineOf[] = {1, 2, 4, 5};
    for (std::size_t i = 0; i < observer.seen.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& seen = observer.seen[i];
        EXPECT_EQ(seen.request, i % 2 == 0);
        EXPECT_EQ(seen.shown, BytesPart(lines[lineOf[i]] + "\r\n"));
        EXPECT_THAT(seen.logBefore, EndsWith(lines[lineOf[i]] + "\r\n")) << "the line was in the log first";
        EXPECT_EQ(lines[lineOf[i]].substr(0, lines[lineOf[i]].find('\t')), seen.stamp) << "the line's own stamp";
    }
    EXPECT_THAT(observer.seen[2].shown, ::testing::StartsWith("F7 50 D8 EF 2F 00 02 01 ** ** ** ** 83 ** ** 8C"))
        << "the access code and the checksum stay hidden";
    EXPECT_EQ(observer.ended, (std::vector<ExchangeOutcome>{ExchangeOutcome::Done, ExchangeOutcome::Done}));

    // Without an observer the exchanges go on as before, unseen.
    session->Link.SetObserver(nullptr);
    ASSERT_TRUE(session->Commands.CheckCounter(MeterTarget{}, 1, challenge, serial));
    EXPECT_EQ(observer.seen.size(), 4u);
    EXPECT_EQ(LogLines().size(), 9u);
}

// Nobody answers a group request: its exchange ends as it leaves, so a watcher does not wait on it.
TEST_F(ExchangeObserverTest, GroupRequestEndsAsItLeaves) {
    StartSim();
    RecordingObserver observer(dir.File("lumenor.log"));
    session->Link.SetObserver(&observer);
    ASSERT_TRUE(session->Commands.WriteGroupAddress(258, Password8{}, 258));
    ASSERT_EQ(observer.seen.size(), 1u);
    EXPECT_TRUE(observer.seen[0].request);
    EXPECT_EQ(observer.ended, (std::vector<ExchangeOutcome>{ExchangeOutcome::Done}));
    session->Link.SetObserver(nullptr);
}

}  // namespace
}  // namespace lumenor::test
