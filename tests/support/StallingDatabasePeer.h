#pragma once
// A hostile database server on a loopback port: it accepts every connection
// and then either never says a word or sends its greeting one byte at a
// time, a pause between bytes. Serves until the object goes; its loop
// wakes every few milliseconds to see whether to stop.
#include <atomic>
#include <chrono>
#include <thread>

namespace tavrotest {

class StallingDatabasePeer {
public:
    enum class Manner { kSilent, kTrickling };

    explicit StallingDatabasePeer(Manner manner, std::chrono::milliseconds bytePause = std::chrono::seconds(2));
    ~StallingDatabasePeer();
    StallingDatabasePeer(const StallingDatabasePeer&) = delete;
    StallingDatabasePeer& operator=(const StallingDatabasePeer&) = delete;

    int Port() const { return port_; }
    // Connections accepted so far.
    int Accepted() const { return accepted_.load(); }

private:
    void Serve();

    Manner manner_;
    std::chrono::milliseconds bytePause_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

}
