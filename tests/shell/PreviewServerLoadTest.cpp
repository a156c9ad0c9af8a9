// The preview server under the load a browser and a careless or hostile
// client can put on it: a real load tool (ab, from apache2-utils) times
// ordinary requests while other clients trickle, idle, or use up the
// process's descriptors, and a reader pauses in the middle of a large file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <regex>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/os/ProcessSpawn.h"
#include "shell/CPreviewHttpServer.h"
#include "support/LoopbackClient.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace preview_server_load_test {

// Well below the second a trickling client takes per byte, so a request
// held behind one fails, yet loose enough for a loaded test machine.
constexpr auto kNormalRequestLimit = std::chrono::milliseconds(500);

bool AbInstalled()
{
    return fs::exists("/usr/bin/ab");
}

// ab's longest request in milliseconds after `requests` requests one after
// another, or nothing when ab failed or a request was not answered whole.
// The shell raises ab's own descriptor limit, which this process may have
// lowered.
std::optional<int> LongestRequestMs(int port, int requests, int concurrency = 1)
{
    const std::string command = "ulimit -n 4096; exec ab -q -r -s 10 -n " + std::to_string(requests) + " -c "
        + std::to_string(concurrency) + " http://127.0.0.1:" + std::to_string(port) + "/index.html";
    const auto result = os::RunAndCapture({"sh", "-c", command});
    if (!result || result->first != 0)
        return std::nullopt;
    const std::string& report = result->second;
    std::smatch failed;
    std::smatch longest;
    if (!std::regex_search(report, failed, std::regex("Failed requests:\\s+(\\d+)")) || failed[1] != "0"
        || !std::regex_search(report, longest, std::regex("100%\\s+(\\d+) \\(longest request\\)")))
        return std::nullopt;
    return std::stoi(longest[1]);
}

class PreviewServerLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!AbInstalled()) {
            if (std::getenv("CI"))
                FAIL() << "ab (apache2-utils) is not installed";
            GTEST_SKIP() << "ab (apache2-utils) is not installed";
        }
        fs::create_directories(site_ / "HTML");
        tavrotest::WriteFileBytes(site_ / "HTML" / "index.html", std::string(1024, 'x'));
    }
    void TearDown() override
    {
        if (thread_.joinable()) {
            server_->Stop(false);
            thread_.join();
        }
        for (int client : clients_)
            close(client);
    }
    void Start()
    {
        server_ = std::make_unique<CPreviewHttpServer>(tavrotest::FreeLoopbackPort());
        thread_ = std::thread([this] { server_->Run(); });
        ASSERT_TRUE(server_->WaitUntilListening());
        server_->SetRoot((site_ / "HTML").string());
        port_ = server_->GetPort();
    }
    // Connections that stay open; each has sent `sent` of a request.
    void OpenClients(int count, const std::string& sent)
    {
        for (int i = 0; i < count; ++i) {
            const int client = tavrotest::ConnectLoopback(port_);
            ASSERT_GE(client, 0);
            if (!sent.empty())
                send(client, sent.data(), sent.size(), MSG_NOSIGNAL);
            clients_.push_back(client);
        }
    }

    tavrotest::TempDir site_;
    std::unique_ptr<CPreviewHttpServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::vector<int> clients_;
};

// Clients that send their request one byte a second, and clients that
// connect and say nothing, leave the server's event loop free.
TEST_F(PreviewServerLoad, TricklingAndIdleClientsNeverDelayANormalRequest)
{
    Start();
    const std::string request = "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n\r\n";
    struct Case {
        const char* name;
        int trickling;
        int idle;
    };
    for (const Case& c : {Case{"8 trickling", 8, 0}, Case{"50 trickling", 50, 0}, Case{"500 idle", 0, 500}}) {
        OpenClients(c.trickling, "G");
        OpenClients(c.idle, "");
        std::atomic<bool> done{false};
        std::thread trickle([&] {
            for (std::size_t at = 1; at < request.size() && !done; ++at) {
                for (int client : clients_)
                    send(client, &request[at], 1, MSG_NOSIGNAL);
                for (int i = 0; i < 10 && !done; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const std::optional<int> longest = LongestRequestMs(port_, 50);
        done = true;
        trickle.join();
        ASSERT_TRUE(longest) << c.name;
        EXPECT_LT(*longest, kNormalRequestLimit.count()) << c.name;
        for (int client : clients_)
            close(client);
        clients_.clear();
    }
}

// More connections at once than the process may open descriptors: the
// server refuses or delays what it cannot hold, and serves on.
TEST_F(PreviewServerLoad, RunningOutOfDescriptorsDoesNotStopTheServer)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = std::min<rlim_t>(1024, saved.rlim_max);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    Start();
    const std::string command = "ulimit -n 4096; exec ab -q -r -s 5 -n 1100 -c 1100 http://127.0.0.1:"
        + std::to_string(port_) + "/index.html";
    const auto flood = os::RunAndCapture({"sh", "-c", command});
    ASSERT_TRUE(flood);
    // The next request is served, and at the usual speed.
    const auto [status, body] = tavrotest::CurlGet("http://127.0.0.1:" + std::to_string(port_) + "/index.html");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, std::string(1024, 'x'));
    const std::optional<int> longest = LongestRequestMs(port_, 20);
    ASSERT_TRUE(longest);
    EXPECT_LT(*longest, kNormalRequestLimit.count());
    server_->Stop(false);
    thread_.join();
    setrlimit(RLIMIT_NOFILE, &saved);
}

// A reader that stops reading for a while (a paused video) gets the rest
// of its reply when it reads on.
TEST_F(PreviewServerLoad, AReaderThatPausesGetsTheWholeFile)
{
    std::string media(20 << 20, '\0');
    for (std::size_t i = 0; i < media.size(); ++i)
        media[i] = static_cast<char>((i * 2654435761u) >> 13);
    tavrotest::WriteFileBytes(site_ / "HTML" / "film.mp4", media);
    Start();
    const int client = tavrotest::ConnectLoopback(port_);
    ASSERT_GE(client, 0);
    const std::string request = "GET /film.mp4 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n\r\n";
    send(client, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    std::vector<char> buffer(1 << 16);
    const auto readUntil = [&](std::size_t size) {
        while (reply.size() < size) {
            const ssize_t got = recv(client, buffer.data(), buffer.size(), 0);
            if (got <= 0)
                return;
            reply.append(buffer.data(), std::size_t(got));
        }
    };
    readUntil(1 << 20);
    std::this_thread::sleep_for(std::chrono::seconds(7));
    readUntil(std::size_t(-1));
    close(client);
    const std::size_t headEnd = reply.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    EXPECT_EQ(reply.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_EQ(reply.size() - headEnd - 4, media.size());
    EXPECT_TRUE(reply.compare(headEnd + 4, std::string::npos, media) == 0);
}

}
