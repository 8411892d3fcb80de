#pragma once
// A page of the window on a session that talks to a simulated meter in memory, hosted in a window
// of the page area's size, and small helpers to drive it.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "../controls/WidgetSupport.h"
#include "support/SimFixture.h"

namespace lumenor::test {

template <class TPageClass>
class SimPageTest : public SimFixture {
protected:
    // Starts the simulated meter (the port closed, as between operations) and builds the page.
    void Build(sim::SimState state = sim::DefaultState()) {
        InMemory = true;
        StartSim(std::move(state), false);
        window = std::make_unique<QWidget>();
        window->resize(904, 490);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page = new TPageClass(*session, window.get());
        layout->addWidget(page);
    }
    void TearDown() override {
        window.reset();
        SimFixture::TearDown();
    }
    template <class W = QWidget>
    W* Find(const char* name) {
        auto* w = window->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Type(const char* field, const QString& text) { Find<QLineEdit>(field)->setText(text); }
    void Click(const char* button) { Find<QPushButton>(button)->click(); }
    // The operation reached for the port.
    bool PortOpened() const {
        return std::find(ui.Events.begin(), ui.Events.end(), "disable") != ui.Events.end();
    }
    sim::SimState MeterState() {
        std::lock_guard lock(MeterLock());
        return FirstMeter().State();
    }

    std::unique_ptr<QWidget> window;
    TPageClass* page = nullptr;
};

}  // namespace lumenor::test
