// The command-line twins of the window's operations, each run against lumenor-sim misbehaving on
// one of the commands the operation sends (learnt from a clean run's exchange log). Whatever the
// meter does, lumenor-cli must end with the status and messages of that outcome and leave the
// files it was given as they were unless it succeeded.
//
// Access level 2 lets the factory commands through. A single try with a 200 ms answer limit keeps
// the runs short. Each command gets a device error,
// one of the faults that make the program wait out the limit (in turn: no answer, bad checksum,
// another command code, an answer cut off) and one of the answers it must cope with (in turn:
// echo, noise, split, the other answer kind, a short data field). The check and open-access
// commands go through the same sequence for every operation and are faulted on the first only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "meter/Meter.h"
#include "support/FaultKinds.h"
#include "support/Process.h"
#include "support/RequestCodes.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

constexpr char OldFile[] = "an earlier file\r\n";
// Sanitized programs answer more slowly; a good answer must still arrive in time.
#ifdef __SANITIZE_ADDRESS__
constexpr char AnswerLimitMs[] = "600";
#else
constexpr char AnswerLimitMs[] = "200";
#endif
const std::string NoDataLine = std::string("error: ") + NoDataMessage;

// The answers the program must cope with, taken in turn: the ridden-out faults and a short answer.
const std::vector<FaultChoice> Copes = [] {
    std::vector<FaultChoice> copes(RiddenOutFaults().begin(), RiddenOutFaults().end());
    copes.push_back(ShortAnswer());
    return copes;
}();

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

bool IsCommandError(const std::string& line) {
    return line.rfind("error: Ошибка команды \"", 0) == 0 && line.back() == '"';
}

class FaultMatrixCliTest : public ::testing::Test {
protected:
    struct Operation {
        std::vector<std::string> Args;
        std::string Output = {};  // a file the command writes on success, or empty
        bool FirstOne = false;    // fault the check and open-access commands too
    };

    struct Outcome {
        ProcessResult R;
        std::vector<int> Codes;
        std::string Output;
    };

    std::string File(const std::string& name) const { return dir.File(name); }

    Outcome Run(const Operation& op, const std::string& fault = {}) {
        std::vector<std::string> simArgs;
        if (!fault.empty()) simArgs = {"--fault", fault};
        SimProcess sim(simArgs);
        std::filesystem::remove(File("exchange.log"));
        if (!op.Output.empty()) WriteFile(op.Output, OldFile);
        std::vector<std::string> args = {"--port", sim.Device(), "--log", File("exchange.log"), "--timeout", AnswerLimitMs,
                                         "--erase-timeout", AnswerLimitMs, "--tries", "1", "--level", "2", "--yes"};
        args.insert(args.end(), op.Args.begin(), op.Args.end());
        Outcome out;
        out.R = RunProgram(BuiltProgram("lumenor-cli"), args);
        out.Codes = RequestCodesOf(ReadFile(File("exchange.log")));
        if (!op.Output.empty()) out.Output = ReadFile(op.Output);
        return out;
    }

    // The lines before the failure are those the clean run showed up to that point (its questions).
    static void ExpectEndsWith(const std::vector<std::string>& err, const std::vector<std::string>& clean,
                               const std::vector<std::string>& failure) {
        ASSERT_GE(err.size(), failure.size());
        const std::size_t before = err.size() - failure.size();
        ASSERT_LE(before, clean.size());
        EXPECT_TRUE(std::equal(err.begin(), err.begin() + static_cast<std::ptrdiff_t>(before), clean.begin()));
        for (std::size_t i = 0; i < failure.size(); ++i) {
            const std::string& line = err[before + i];
            if (failure[i].empty()) {
                EXPECT_TRUE(IsCommandError(line)) << line;
            } else {
                EXPECT_EQ(line, failure[i]);
            }
        }
    }

    void Check(const Operation& op, const Outcome& clean, int code, const FaultChoice& choice) {
        const std::string spec = FaultSpec(code, choice);
        SCOPED_TRACE(op.Args[0] + ", " + spec);
        const Outcome got = Run(op, spec);
        const auto err = Lines(got.R.Err), cleanErr = Lines(clean.R.Err);
        // A step the parameters page and the report pass over: silent on the page, while the report's
        // last try says why before the read-out goes on.
        const bool passedOver = code == Cmd::ReadGroupAddressCounter;
        const bool saysWhy = op.Args[0] == "report";
        EXPECT_EQ(ReadFile(File("template.dat")), Template);
        const bool fails = choice.Expect == FaultOutcome::Fails || choice.Expect == FaultOutcome::Refused;
        if (fails && passedOver) {
            EXPECT_EQ(got.R.ExitCode, clean.R.ExitCode);
            const std::size_t skip = (choice.Expect == FaultOutcome::Refused ? 1 : 0) + (saysWhy ? 1 : 0);
            if (choice.Expect == FaultOutcome::Refused) {
                EXPECT_EQ(err.at(0), NoDataLine);
            }
            if (saysWhy) {
                EXPECT_TRUE(IsCommandError(err.at(skip - 1))) << err.at(skip - 1);
            }
            EXPECT_EQ(std::vector<std::string>(err.begin() + static_cast<std::ptrdiff_t>(skip), err.end()), cleanErr);
        } else if (fails) {
            EXPECT_EQ(got.R.ExitCode, 1);
            if (choice.Expect == FaultOutcome::Fails) {
                ExpectEndsWith(err, cleanErr, {""});
            } else {
                ExpectEndsWith(err, cleanErr, {NoDataLine, ""});
            }
            ASSERT_FALSE(got.Codes.empty());
            EXPECT_EQ(got.Codes.back(), code);
            if (!op.Output.empty()) {
                EXPECT_EQ(got.Output, OldFile);
            }
        } else if (choice.Expect == FaultOutcome::Tolerated) {
            EXPECT_EQ(got.R.ExitCode, clean.R.ExitCode);
            EXPECT_EQ(got.R.Err, clean.R.Err);
            EXPECT_EQ(Lines(got.R.Out).size(), Lines(clean.R.Out).size()) << "the clock moves on, the rows stay";
            EXPECT_EQ(got.Codes, clean.Codes);
        } else {
            EXPECT_TRUE(got.R.ExitCode == 0 || got.R.ExitCode == 1) << got.R.ExitCode << "\n" << got.R.Err;
        }
    }

    TempDir dir;
    std::string Template;
};

TEST_F(FaultMatrixCliTest, EveryCommandEndsWithItsMessageWhateverTheMeterDoes) {
    // A schedule to write, read from a well-behaved meter first.
    {
        SimProcess sim;
        const ProcessResult r =
            RunProgram(BuiltProgram("lumenor-cli"), {"--port", sim.Device(), "--log", File("exchange.log"),
                                                     "schedule-read", File("template.dat")});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        Template = ReadFile(File("template.dat"));
    }
    const std::vector<Operation> operations = {
        {{"params"}, {}, true},
        {{"check"}, {}, true},
        {{"readings"}},
        {{"archive", "05.03.2014"}},
        {{"events", "10", "year"}},
        {{"schedule-read", File("read.dat")}, File("read.dat")},
        {{"schedule-write", File("template.dat")}},
        {{"report", File("report.txt"), "--months", "01.2013", "01.2014", "--slices", "05.03.2014", "05.03.2014",
          "--events", "10", "01.01.2013", "01.01.2030"},
         File("report.txt")},
        {{"set-limits", "1000", "200", "3", "60"}},
        {{"set-clock", "now"}},
        {{"factory", "erase"}},
        {{"factory", "production", "123456", "28.02.2014"}},
    };
    int rotation = 0;
    for (const Operation& op : operations) {
        const Outcome clean = Run(op);
        ASSERT_EQ(clean.R.ExitCode, 0) << op.Args[0] << ": " << clean.R.Err;
        std::vector<int> codes;
        for (const int code : clean.Codes)
            if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        for (const int code : codes) {
            if ((code == Cmd::CheckCounter || code == Cmd::OpenCounter) && !op.FirstOne) continue;
            ++rotation;
            Check(op, clean, code, Refusal());
            Check(op, clean, code, WaitingFaults()[rotation % WaitingFaults().size()]);
            Check(op, clean, code, Copes[rotation % Copes.size()]);
        }
    }
}

}  // namespace
}  // namespace lumenor::test
