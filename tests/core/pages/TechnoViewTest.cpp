// The start texts of the technological page's number fields.
#include <gtest/gtest.h>

#include "pages/TechnoPage.h"

namespace lumenor::test {
namespace {

TEST(TechnoView, StartTextsFromTheTechnoRecord) {
    TTechnoData d;  // the start values: errors 0, V0 230, Vm 1, clock period 0
    d.CosError = -1.5;
    d.Vm = 1.5;
    const PageView v = Page1View(d);
    const std::pair<const char*, const char*> expected[] = {
        {"Edit1_1", "0.00"}, {"Edit1_2", "-1.50"}, {"Edit1_3", "0.00"},
        {"Edit1_4", "230"},  {"Edit1_5", "1.5"},   {"Edit1_6", "0.00"},
    };
    for (const auto& [control, text] : expected) EXPECT_EQ(v[control].Text, text) << control;

    d.Valid = false;
    for (const PageItem& item : Page1View(d).Items) EXPECT_EQ(item.Text, "") << item.Control;
}

}  // namespace
}  // namespace lumenor::test
