#pragma once
// The update record: what the update service announced at start-up. The
// start-up request fills it on its own thread before the start-up cleanup
// reads it there.
#include <atomic>

class CDownUpdate {
public:
    // True once a request has succeeded; serverVersion is then the version
    // it announced.
    std::atomic<bool> answered{false};
    std::atomic<float> serverVersion{0.0f};
    // 0 nothing to offer, 1 failed, 2 downloading, 3 installer ready.
    std::atomic<int> state{0};
};
