// The batch runner against the simulated meter, which answers its own serial number only: a
// serial number of no meter gets no answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "batch/BatchRunner.h"
#include "meter/Password.h"
#include "pages/ParametersPage.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::StartsWith;
using sim::FaultKind;

// Serial numbers go out low byte first: 3141592 is 0x002FEFD8, hence D8 EF 2F 00. The request
// checks below look for these bytes.
constexpr std::uint32_t SimSerial = 3141592;        // D8 EF 2F 00 on the line
constexpr std::uint32_t NoMeter = 9999;             // 0F 27 00 00
constexpr std::uint32_t NoMeterEither = 0x00ABCDEF; // EF CD AB 00

class BatchRunnerTest : public SimFixture {
protected:
    void SetUp() override { Restart(); }
    void Restart() {
        TearDown();
        StartSim(sim::DefaultState(), false);
        session->Settings.MaxTries = 2;
        session->Settings.MaxTimeout = 300;
    }
    std::vector<std::string> Requests() const {
        std::vector<std::string> requests;
        for (const std::string& line : LogLines())
            if (const auto at = line.find("\tЗапрос:\t"); at != std::string::npos) requests.push_back(line.substr(at + 15));
        return requests;
    }
    BatchOutcome Run(const std::vector<std::uint32_t>& serials, const MeterOperation& operation) {
        BatchEvents events;
        events.Finished = [&](const MeterResult& r) { results.push_back(r); };
        return RunBatch(*session, serials, operation, events);
    }
    static OperationResult Read(Session& s) { return ReadParameters(s); }

    // Run only adds to this list, so a test that runs several batches clears it in between.
    std::vector<MeterResult> results;
};

TEST_F(BatchRunnerTest, EachMeterByItsSerialNumberOnOnePortWithRecordsOfItsOwn) {
    // Addresses the window's fields would give: an operation that used them would go by system number.
    session->Settings.MainMode = AddressingMode::SystemNumber;
    session->Settings.MainSerialNumber = 555;
    session->Settings.MainSystemNumber = 777;
    std::vector<std::uint32_t> serialsSeen;
    BatchEvents events;
    events.Finished = [&](const MeterResult& r) {
        results.push_back(r);
        serialsSeen.push_back(session->Records->InfoData.SerialNumber);
    };
    const BatchOutcome out = RunBatch(*session, std::vector<std::uint32_t>{SimSerial, NoMeter}, Read, events);

    EXPECT_THAT(results, ElementsAre(MeterResult{0, SimSerial, true, MeterFailure::None, ""},
                                     MeterResult{1, NoMeter, false, MeterFailure::NoAnswer, ""}));
    EXPECT_THAT(serialsSeen, ElementsAre(SimSerial, 0u)) << "the failed meter shows none of the first one's values";
    EXPECT_EQ(out.ReadCount(), 1u);
    EXPECT_THAT(out.NotRead, ElementsAre(NoMeter));
    EXPECT_FALSE(out.Stopped);
    EXPECT_EQ(std::count(ui.Events.begin(), ui.Events.end(), "disable"), 1) << "the port opened once";
    EXPECT_EQ(ui.Events.back(), "enable") << "and closed once, at the end";
    EXPECT_FALSE(session->Link.IsOpen());
    for (const std::string& request : Requests())
        EXPECT_THAT(request, AnyOf(StartsWith("F7 50 D8 EF 2F 00 "), StartsWith("F7 50 0F 27 00 00 "))) << request;
    EXPECT_EQ(session->Settings.MainMode, AddressingMode::SystemNumber);
    EXPECT_EQ(session->Settings.MainSerialNumber, 555u);
    EXPECT_EQ(session->Settings.MainSystemNumber, 777u);
    EXPECT_FALSE(session->Target);
}

TEST_F(BatchRunnerTest, AMeterFailsForItsOwnReasonAndTheNextIsStillRead) {
    // In both cases the meter does answer, but the read fails: once with an error code, once over
    // the password.
    const struct {
        const char* Name;
        bool Refusing;           // the meter refuses the access command with an error
        const char* Password;    // the password the session sends instead of the right one
        MeterFailure Expected;
    } cases[] = {
        {"device error", true, nullptr, MeterFailure::DeviceError},
        {"password refused", false, "wrong", MeterFailure::AccessRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Emptied for each case, so the refusal of the first does not carry over into the second.
        // The list is complete before Restart starts the simulator.
        faults.clear();
        if (c.Refusing) Fault(0x02, 0, FaultKind::ErrorCode, 0x0400);
        Restart();
        if (c.Password) {
            ASSERT_TRUE(PasswordFromText(c.Password, session->Password));
        }
        results.clear();
        const BatchOutcome out = Run({SimSerial, NoMeter}, Read);
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].Failure, c.Expected);
        // A different reason from the first meter's shows that the second one was really asked.
        EXPECT_EQ(results[1].Failure, MeterFailure::NoAnswer);
        EXPECT_FALSE(out.Stopped);
    }
}

TEST_F(BatchRunnerTest, PrervatEndsTheWholeBatchDuringAMeterOrBetweenTwo) {
    for (const bool duringMeter : {true, false}) {
        SCOPED_TRACE(duringMeter ? "during the second meter" : "after the first meter");
        results.clear();
        bool cancel = false;
        // The callbacks below only raise a flag; the cancellation itself arrives while events are
        // being processed, as it would from a user's click.
        ui.OnProcessEvents = [&](RecordingUi& u) {
            if (cancel) u.SetCancelled(true);
        };
        BatchEvents events;
        // Starting sets the flag anew for each meter. When the stop is to come between two meters,
        // the runner therefore has to process events after Finished and before the next Starting,
        // or the request would be lost.
        events.Starting = [&](std::size_t i, std::size_t, std::uint32_t) { cancel = duringMeter && i == 1; };
        events.Finished = [&](const MeterResult& r) {
            results.push_back(r);
            cancel = cancel || !duringMeter;
        };
        const BatchOutcome out =
            RunBatch(*session, std::vector<std::uint32_t>{SimSerial, NoMeter, NoMeterEither}, Read, events);
        EXPECT_TRUE(out.Stopped);
        EXPECT_EQ(out.ReadCount(), 1u);
        // The meter that was interrupted counts as not read, together with those never reached.
        EXPECT_THAT(out.NotRead, ElementsAre(NoMeter, NoMeterEither));
        // A meter interrupted midway still gets a result, with Cancelled as its reason; a meter
        // that was never started gets none.
        ASSERT_EQ(results.size(), duringMeter ? 2u : 1u);
        if (duringMeter) {
            EXPECT_EQ(results[1].Failure, MeterFailure::Cancelled);
        }
        for (const std::string& request : Requests())
            EXPECT_THAT(request, Not(StartsWith("F7 50 EF CD AB 00 "))) << "the third meter is never asked";
        EXPECT_FALSE(session->Link.IsOpen());
        // The hook refers to the local flag of this pass and must be gone before that flag is.
        ui.OnProcessEvents = nullptr;
    }
}

TEST_F(BatchRunnerTest, NoMeterIsTriedWhenThePortDoesNotOpenOrTheOperationRefuses) {
    int calls = 0;
    const MeterOperation refusing = [&](Session&) {
        ++calls;
        return OperationResult::RefusedField("Поле");  // refused by its own validation, before it reached for the port
    };
    BatchOutcome out = Run({SimSerial, NoMeter}, refusing);
    EXPECT_TRUE(out.Refused);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(out.NotRead, ElementsAre(SimSerial, NoMeter));

    session->Settings.PortPath = dir.File("no-such-port");
    out = Run({SimSerial, NoMeter}, Read);
    EXPECT_FALSE(out.PortOpened);
    EXPECT_THAT(out.NotRead, ElementsAre(SimSerial, NoMeter));
    EXPECT_THAT(ui.Boxes(), ElementsAre(StartsWith("error: Ошибка инициализации порта")));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Log(), "") << "nothing sent";
}

// Once something has been sent, no refusal speaks for the whole list any more: the meter refused
// has failed, for its own reason when the operation gave one, and the next meter is tried.
TEST_F(BatchRunnerTest, AMeterRefusedAfterTheFirstBytesHasFailedAndTheNextIsTried) {
    for (const std::string reason : {"", "Отчет не записан: нет места на диске"}) {
        SCOPED_TRACE(reason);
        results.clear();
        const MeterOperation secondRefused = [&](Session& s) {
            if (s.Target->Address == SimSerial) return Read(s);
            if (s.Target->Address == NoMeter)
                return reason.empty() ? OperationResult::RefusedField("Поле") : OperationResult::FailedWith(reason);
            return OperationResult::Ok();  // the third "reads" without a word to the line
        };
        const BatchOutcome out = Run({SimSerial, NoMeter, NoMeterEither}, secondRefused);
        EXPECT_FALSE(out.Refused);
        EXPECT_THAT(out.NotRead, ElementsAre(NoMeter));
        EXPECT_THAT(results, ElementsAre(MeterResult{0, SimSerial, true, MeterFailure::None, ""},
                                         MeterResult{1, NoMeter, false, MeterFailure::Other, reason},
                                         MeterResult{2, NoMeterEither, true, MeterFailure::None, ""}));
    }
}

// Each meter of a list with a password of its own opens access with it; the others, and the session
// after the round, have the session's own, also when an operation ends by an exception.
TEST_F(BatchRunnerTest, AMeterWithItsOwnPasswordIsReadWithItAndTheSessionKeepsItsOwn) {
    constexpr std::uint32_t OwnSerial = 7000001, WrongSerial = 7000002;
    std::vector<sim::SimState> line(3, sim::DefaultState());
    line[1].SerialNumber = OwnSerial;
    line[2].SerialNumber = WrongSerial;
    for (sim::SimState* meter : {&line[1], &line[2]}) ASSERT_TRUE(PasswordFromText("secret77", meter->Password1));
    TearDown();
    StartLine(line, false);
    session->Settings.MaxTries = 1;
    session->Settings.MaxTimeout = 300;
    const Password8 own = session->Password;

    const MeterList list{{SimSerial, OwnSerial, WrongSerial}, {{OwnSerial, "secret77"}, {WrongSerial, "wrong"}}};
    BatchEvents events;
    events.Finished = [&](const MeterResult& r) { results.push_back(r); };
    RunBatch(*session, list, Read, events);
    EXPECT_THAT(results, ElementsAre(MeterResult{0, SimSerial, true, MeterFailure::None, ""},
                                     MeterResult{1, OwnSerial, true, MeterFailure::None, ""},
                                     MeterResult{2, WrongSerial, false, MeterFailure::AccessRefused, ""}));
    EXPECT_EQ(session->Password, own);

    const MeterOperation throws = [](Session& s) {
        if (s.Target->Address == OwnSerial) throw std::runtime_error("the operation broke");
        return OperationResult::Ok();
    };
    EXPECT_THROW(RunBatch(*session, list, throws), std::runtime_error);
    EXPECT_EQ(session->Password, own);
    for (const std::string& logged : LogLines()) EXPECT_THAT(logged, Not(::testing::HasSubstr("secret77")));
}

}  // namespace
}  // namespace lumenor::test
