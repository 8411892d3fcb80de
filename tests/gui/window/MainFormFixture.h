#pragma once
// The whole window offscreen, talking to simulated meters in memory; message boxes are recorded
// instead of shown, so no test meets a modal loop.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "MemoryLine.h"
#include "support/TempDir.h"
#include "window/MainForm.h"
#include "window/QtUserInterface.h"

namespace lumenor::test {

class MainFormFixture : public ::testing::Test {
protected:
    // Makes the meters in memory (unless withMeter is false) and opens the window on them. With
    // more than one meter on the line, the window's run addresses the first, as the demonstration
    // does.
    void Open(bool withMeter = true, int meters = 1);
    // The window, not yet shown, with its boxes recorded.
    void MakeForm();
    // The window's session reaches these meters from now on (the form made).
    void UseMeters(std::unique_ptr<sim::MemorySimulator> fresh);
    // The port the run uses for the meters in memory.
    static constexpr char MemoryPort[] = "meters";
    void TearDown() override;

    template <typename W>
    W* Find(const char* name) const {
        return form->findChild<W*>(QString::fromUtf8(name));
    }
    // Clicks a button and returns when its operation has ended.
    void Click(const char* name);
    // Codes of the requests in the exchange log, in order.
    std::vector<int> RequestCodes() const;
    std::string IniFile() const { return dir.File("lumenor.ini"); }

    TempDir dir;
    std::vector<std::pair<int, std::string>> faults;  // code, kind "silent"
    std::unique_ptr<sim::MemorySimulator> meters;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> boxes;
    std::vector<std::string> boxDetails;  // beside boxes: each box's detail, empty for most
    bool answerYes = false;
};

}  // namespace lumenor::test
