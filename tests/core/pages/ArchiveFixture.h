#pragma once
// The archive and event-log loops inside a real operation against the simulated meter, whose
// answers a test may replace one request at a time.
#include <gtest/gtest.h>

#include <vector>

#include "meter/Meter.h"
#include "support/Bytes.h"
#include "support/SimFixture.h"

namespace lumenor::test {

class ArchiveFixture : public SimFixture {
protected:
    // The n-th request of that code (from 1; 0 = every one) is answered with these data bytes.
    void Reply(std::uint8_t code, int n, Bytes data) {
        faults.emplace_back(code, n, sim::Fault{sim::FaultKind::Reply, 0, std::move(data)});
    }
    // Runs steps as the page's own inside check, access and closing; true on the normal ending.
    bool Run(const std::function<bool(OperationContext&)>& steps) {
        return static_cast<bool>(
            session->RunOperation([&](OperationContext& c) { return steps(c) ? StepsEnd::Close : StepsEnd::Failed; }));
    }
    std::vector<Bytes> Requests(std::uint8_t code) {
        std::lock_guard lock(simulator->MeterLock());
        return simulator->Meter().Requests(code);
    }
};

}  // namespace lumenor::test
