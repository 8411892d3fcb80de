// A write that gives the meter a new serial or system number: the meter answers only to the new
// number from then on, so the rest of the operation, the closing command included, uses it in
// every addressing mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pages/SetupPage.h"
#include "pages/TechnoPage.h"
#include "support/SimFixture.h"

namespace lumenor::test {
namespace {

using ::testing::HasSubstr;

class NewAddressTest : public SimFixture, public ::testing::WithParamInterface<int> {
protected:
    void StartInMode(int mode) {
        StartSim(sim::DefaultState(), false);
        session->Settings.MainMode = static_cast<AddressingMode>(mode);
        session->Settings.MainSerialNumber = 3141592;
        session->Settings.MainSystemNumber = 25425792;
    }
    // The log line of the last closing request.
    std::string LastClose() const {
        const auto lines = LogLines();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->find("\tЗапрос:\t") != std::string::npos && it->find(" 28 83 ") != std::string::npos) return *it;
        return {};
    }
};

TEST_P(NewAddressTest, ProductionWriteClosesAtTheNewSerialNumber) {
    StartInMode(GetParam());
    session->AccessLevel = 2;
    ui.Answers = {true};
    TextField serial("271828");
    EXPECT_TRUE(WriteProduction(*session, serial, EncodeDate(2015, 6, 1), {}));
    EXPECT_TRUE(ui.Boxes().size() == 1 && ui.Boxes()[0].starts_with("question: ")) << ui.Boxes().back();
    // 271828 = 0x000425D4; the system-number mode keeps its own address.
    const std::string address = GetParam() == 2 ? "F7 51 80 00 80 03 80 01 01 28 83 " : "F7 50 D4 25 04 00 28 83 ";
    EXPECT_THAT(LastClose(), HasSubstr(address));
    if (GetParam() == 1) {
        EXPECT_EQ(session->Settings.MainSerialNumber, 271828u);
    }
}

TEST_P(NewAddressTest, SystemNumberWriteClosesAtTheNewSystemNumber) {
    StartInMode(GetParam());
    TextField system("1000");
    EXPECT_TRUE(WriteSystemNumber(*session, system));
    EXPECT_TRUE(ui.Boxes().empty()) << ui.Boxes().front();
    const std::string address = GetParam() == 2 ? "F7 51 E8 03 00 00 28 83 " : "F7 50 D8 EF 2F 00 28 83 ";
    EXPECT_THAT(LastClose(), HasSubstr(address));
    if (GetParam() == 2) {
        EXPECT_EQ(session->Settings.MainSystemNumber, 1000u);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, NewAddressTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace lumenor::test
