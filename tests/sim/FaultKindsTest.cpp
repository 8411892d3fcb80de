// The window's fault matrix puts each fault on the simulated meter directly, the command line's
// through lumenor-sim's --fault argument: both must mean the same fault.
#include <gtest/gtest.h>

#include <vector>

#include "SimMeter.h"
#include "support/FaultKinds.h"

namespace lumenor::test {
namespace {

TEST(FaultKinds, TheSimulatorReadsEachFaultsNameAsThatFault) {
    std::vector<FaultChoice> all(WaitingFaults().begin(), WaitingFaults().end());
    all.insert(all.end(), RiddenOutFaults().begin(), RiddenOutFaults().end());
    all.push_back(ShortAnswer());
    all.push_back(Refusal());
    for (const FaultChoice& choice : all) {
        const std::string spec = FaultSpec(0x2B, choice);
        std::uint8_t code = 0;
        int tryNumber = -1;
        std::vector<sim::Fault> faults;
        ASSERT_TRUE(sim::ParseFaultSpec(spec, code, tryNumber, faults)) << spec;
        EXPECT_EQ(code, 0x2B) << spec;
        EXPECT_EQ(tryNumber, 0) << spec << ": every try";
        ASSERT_EQ(faults.size(), 1u) << spec;
        EXPECT_EQ(faults[0].Kind, choice.F.Kind) << spec;
        EXPECT_EQ(faults[0].ErrorCode, choice.F.ErrorCode) << spec;
    }
}

}  // namespace
}  // namespace lumenor::test
