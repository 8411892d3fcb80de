// "Записать все" against the simulated meter: the broadcasts reach the meters, the check reads
// the verdict, and every way out closes the wait dialog and gives the window back.
#include <stdexcept>

#include "pages/GroupPage.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

// Each test starts the simulator itself, runs WriteAll and ends with ExpectClosedAndEnabled, which
// comes last because it opens the port again.
class WriteGroupAllTest : public SimFixture {
protected:
    bool WriteAll() {
        TextField address("258"), groupPassword("11111111");
        TextField p1("new1"), c1("new1"), p2("new2"), c2("new2"), newAddress("1000");
        return static_cast<bool>(WriteGroupAll({address, groupPassword}, *session, p1, c1, p2, c2, newAddress));
    }
    // Starting the link a second time is the probe for a closed port. The check for an empty event
    // list protects back(), and a failed ASSERT leaves only this helper, not the calling test.
    void ExpectClosedAndEnabled() {
        EXPECT_FALSE(ui.WaitVisible());
        ASSERT_FALSE(ui.Events.empty());
        EXPECT_EQ(ui.Events.back(), "enable");
        EXPECT_TRUE(session->Link.Start()) << "the port was left open";
    }
};

TEST_F(WriteGroupAllTest, ChangesTheGroupAndConfirmsItOnOneMeter) {
    StartSim(sim::DefaultState(), false);
    EXPECT_TRUE(WriteAll());
    EXPECT_TRUE(ui.Boxes().empty());
    {
        // The lock ends with this block, so it is no longer held when the final check starts the
        // link.
        std::lock_guard lock(simulator->MeterLock());
        const sim::SimState& st = simulator->Meter().State();
        Password8 expected{};
        PasswordFromText("new1", expected);
        EXPECT_EQ(st.GroupPassword1, expected);
    }
    ExpectClosedAndEnabled();
}

TEST_F(WriteGroupAllTest, AThrowDuringTheBroadcastsStillClosesEverything) {
    StartSim(sim::DefaultState(), false);
    ui.OnProcessEvents = [](RecordingUi&) { throw std::runtime_error("log not writable"); };
    EXPECT_THROW(WriteAll(), std::runtime_error);
    // The hook is cleared so that event processing during the final checks cannot throw again.
    ui.OnProcessEvents = nullptr;
    ExpectClosedAndEnabled();
}

TEST_F(WriteGroupAllTest, AMeterThatRefusesAccessEndsWithTheMessageAndClosesEverything) {
    sim::SimState state = sim::DefaultState();
    // The broadcasts bring no answer, so a refusal can show only once a single meter is addressed
    // for the check; exactly one error box is expected.
    PasswordFromText("other", state.Password1);
    PasswordFromText("other", state.Password2);
    StartSim(state, false);
    EXPECT_FALSE(WriteAll());
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{std::string("error: ") + NoAccessMessage});
    ExpectClosedAndEnabled();
}

}  // namespace
}  // namespace lumenor::test
