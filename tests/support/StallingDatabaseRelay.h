#pragma once
// A database server that stalls part-way: a loopback port relaying every
// connection to a real server, until the test says where to stop. A
// statement beginning with the held text is swallowed, and nothing more
// passes on that connection either way, so the client waits on a server
// that took its statement and never answers (other holds lose the
// connection before or after the server runs it, or leave the server
// running it while the client waits or is cut); held new connections are
// accepted and never relayed, a silent server. Serves until the object
// goes; its loop wakes every few milliseconds.
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavrotest {

class StallingDatabaseRelay {
public:
    explicit StallingDatabaseRelay(int serverPort);
    ~StallingDatabaseRelay();
    StallingDatabaseRelay(const StallingDatabaseRelay&) = delete;
    StallingDatabaseRelay& operator=(const StallingDatabaseRelay&) = delete;

    // What becomes of a held statement.
    enum class Hold {
        kSwallow,        // taken, and never answered
        kDropUnsent,     // the connection closed before the server sees it
        kResetAnswered,  // the server runs it; its answer is dropped and
                         // the client's connection reset instead
        // Passed on, then nothing more passes either way, so the server
        // never sees its client leave:
        kSwallowAnswer,  // the client waits on
        kResetSent,      // the client's connection reset at once
        // The client's connection reset at once, and the statement reaches
        // the server late: a moment after a KILL passed on another
        // connection, as a packet still in flight does.
        kResetLate,
    };

    int Port() const { return port_; }
    // Statements beginning with the text are held from now on; empty holds
    // none.
    void HoldStatement(const std::string& start);
    void HoldStatement(const std::string& start, Hold hold);
    void HoldNewConnections(bool hold) { holdNew_ = hold; }
    // With gone, from the next held statement on the server seems gone: new
    // connections are closed as soon as accepted. false brings it back.
    void GoneAfterHeld(bool gone);
    // Statements held so far.
    int Held() const { return held_.load(); }
    // Connections accepted so far.
    int Accepted() const { return accepted_.load(); }
    // Waits until the server answered a kResetLate statement or closed its
    // connection; false if neither came in time.
    bool AwaitLateEnd() const;

private:
    // One client and its connection to the server; server -1 while the
    // client is held silent.
    struct Link {
        int client = -1;
        int server = -1;
        bool held = false;
        std::string fromClient;  // bytes of a packet not yet whole
        bool dropped = false;        // to be closed now
        bool resetOnAnswer = false;  // a kResetAnswered statement is on the server
        std::string late;            // a kResetLate statement not yet passed on
        bool lateSent = false;       // it is on the server, whose end is awaited
    };

    void Serve();
    void Accept();
    // Moves what is waiting on one side to the other; false once either
    // side has closed.
    bool Pass(Link& link, bool clientSide);
    // Passes whole packets of the client on, until a held statement.
    void PassClientPackets(Link& link);
    bool IsHeld(const std::string& payload);
    // Takes a held statement as the hold says.
    void TakeHeld(Link& link, std::size_t packetSize);
    // Passes late statements on once they are due.
    void PassLate();

    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    std::mutex lock_;
    std::string heldStart_;
    Hold hold_ = Hold::kSwallow;
    std::atomic<bool> holdNew_{false};
    std::atomic<bool> goneAfterHeld_{false};
    std::atomic<bool> gone_{false};
    std::atomic<int> held_{0};
    std::atomic<int> accepted_{0};
    std::atomic<bool> stop_{false};
    std::optional<std::chrono::steady_clock::time_point> lateDue_;
    std::atomic<bool> lateEnded_{false};
    std::vector<Link> links_;
    std::thread thread_;
};

}
