// The read of "Текущие параметры" against the simulated meter.
#include <gtest/gtest.h>

#include "pages/ParametersPage.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

class ParametersReadTest : public SimFixture {};

// A failed read must not leave the previous meter's constants and group address marked valid.
TEST_F(ParametersReadTest, FailedReadInvalidatesEveryGroup) {
    Fault(Cmd::ReadCounterIds, 0, sim::FaultKind::Silent);
    StartSim(sim::DefaultState(), false);
    session->Settings.MaxTries = 1;
    session->Settings.MaxTimeout = 100;
    TInfoData& d = session->Records->InfoData;
    d.Valid1 = d.Valid2 = d.Valid3 = d.Valid4 = d.Valid5 = d.GroupAddrValid = true;
    d.GroupAddr = 77;

    bool redrawn = false;
    EXPECT_FALSE(ReadParameters(*session, [&] { redrawn = true; }));

    EXPECT_FALSE(redrawn);
    EXPECT_FALSE(d.Valid1 || d.Valid2 || d.Valid3 || d.Valid4 || d.Valid5 || d.GroupAddrValid);
    const PageView view = Page3View(d);
    EXPECT_EQ(view["Edit3_12"].Text, "");
    EXPECT_EQ(view["Edit3_15"].Text, "");
}

TEST_F(ParametersReadTest, FullReadMarksEveryGroupValid) {
    StartSim(sim::DefaultState(), false);
    EXPECT_TRUE(ReadParameters(*session));
    const TInfoData& d = session->Records->InfoData;
    EXPECT_TRUE(d.Valid1 && d.Valid2 && d.Valid3 && d.Valid4 && d.Valid5 && d.GroupAddrValid);
    EXPECT_EQ(Page3View(d)["Edit3_1"].Text, "3141592");
}

}  // namespace
}  // namespace lumenor::test
