#pragma once
// The whole window offscreen, talking to a simulated meter on a pseudo-terminal; message boxes are
// recorded instead of shown, so no test meets a modal loop.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "PtyServer.h"
#include "support/TempDir.h"
#include "window/MainForm.h"
#include "window/QtUserInterface.h"

namespace lumenor::test {

class MainFormFixture : public ::testing::Test {
protected:
    // Starts the simulator (unless withMeter is false) and opens the window on it. With more than
    // one meter on the line, the window's run addresses the first, as the demonstration does.
    void Open(bool withMeter = true, int meters = 1);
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
    std::unique_ptr<sim::PtySimulator> simulator;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> boxes;
    bool answerYes = false;
};

}  // namespace lumenor::test
