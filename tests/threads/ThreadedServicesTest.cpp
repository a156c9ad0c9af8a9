// The services that run threads of their own, driven from several threads
// at once: the preview server while its root changes and it stops, the
// user-interface thread's queue fed by workers, the session-end signal,
// and an HTTP transfer abandoned from another thread. Built into a small
// program of its own so that a ThreadSanitizer build of it fits CI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/os/ClockWait.h"
#include "platform/os/HttpClient.h"
#include "platform/os/SessionEndSignals.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowSystem.h"
#include "shell/CPreviewHttpServer.h"
#include "support/LoopbackClient.h"
#include "support/LoopbackHttpServer.h"
#include "support/RealClockWindowSystem.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace threaded_services_test {

// Reads until the server closes the connection. A failed connection gives an empty reply, which
// the callers' search for a status simply does not match.
std::string Fetch(int port, const std::string& path)
{
    const int client = tavrotest::ConnectLoopback(port);
    if (client < 0)
        return {};
    const std::string request = "GET " + path + " HTTP/1.1\r\n\r\n";
    // A server that is stopping may have closed its end already; without MSG_NOSIGNAL the SIGPIPE
    // would end the test program.
    send(client, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    for (ssize_t got; (got = recv(client, buffer, sizeof buffer, 0)) > 0;)
        reply.append(buffer, std::size_t(got));
    close(client);
    return reply;
}

constexpr os::UINT kEndLoopMessage = os::WM_USER + 1;
// Set and read on the user-interface thread only.
bool g_loopEnded = false;

// Handles the one message the "sent message" case uses and leaves the rest, window creation
// included, to the default procedure.
os::LRESULT EndLoopProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message != kEndLoopMessage)
        return os::DefWindowProc(hwnd, message, wParam, lParam);
    g_loopEnded = true;
    return 1;
}

TEST(ThreadedServices, ThePreviewServerServesWhileItsRootChangesAndStopsUnderLoad)
{
    tavrotest::TempDir site;
    for (const char* folder : {"one", "two"}) {
        fs::create_directories(site / folder);
        tavrotest::WriteFileBytes(site / folder / "index.html", folder);
    }
    for (int round = 0; round < 3; ++round) {
        CPreviewHttpServer server(tavrotest::FreeLoopbackPort());
        std::thread runner([&] { server.Run(); });
        ASSERT_TRUE(server.WaitUntilListening());
        std::atomic<bool> stop{false};
        std::atomic<int> served{0};
        std::vector<std::thread> clients;
        for (int i = 0; i < 4; ++i)
            clients.emplace_back([&] {
                // Only replies with status 200 are counted. Others are no failure, since the root
                // and path change and the server stops while these loops run.
                while (!stop)
                    served += Fetch(server.GetPort(), "/index.html").find(" 200 OK") != std::string::npos ? 1 : 0;
            });
        for (int i = 0; i < 50; ++i) {
            // The remainders by 2 and 3 run out of step, so each pair of root and path comes up
            // within six rounds: i = 0 gives "two" with no path, i = 1 "one" with "/v".
            server.SetRoot((site / (i % 2 ? "one" : "two")).string());
            server.SetVirtualPath(i % 3 ? "/v" : "");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The clients are still fetching here, so the stop meets live requests. They are told to
        // end only after Run() has returned.
        server.Stop(false);
        runner.join();
        stop = true;
        for (std::thread& client : clients)
            client.join();
        EXPECT_GT(served.load(), 0);
    }
}

TEST(ThreadedServices, WorkersFeedTheUserInterfaceThread)
{
    os::TestHarness harness;
    std::atomic<int> ran{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            for (int k = 0; k < 100; ++k)
                os::WindowSystem::Existing()->RunOnUiThread([&ran] { ++ran; });
        });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Pumps while the workers are still posting, so queueing and running overlap. The deadline
    // keeps a lost task from hanging the test; it then shows as a count below 4 x 100.
    while (ran < 400 && std::chrono::steady_clock::now() < until)
        harness.Pump();
    for (std::thread& worker : workers)
        worker.join();
    // After the joins nothing more can be posted, so this pump meets the complete queue.
    harness.Pump();
    EXPECT_EQ(ran.load(), 400);
}

TEST(ThreadedServices, ALoopOnTheRealClockEndsWhenAWorkersTaskOrCallEndsIt)
{
    using namespace std::chrono_literals;
    tavrotest::RealClockWindowSystem system;
    os::WNDCLASS cls;
    cls.lpfnWndProc = EndLoopProc;
    cls.lpszClassName = L"EndLoop";
    os::RegisterClass(cls);
    const os::HWND window = os::CreateWindowEx(0, L"EndLoop", L"", os::WS_POPUP, 0, 0, 1, 1, nullptr, 0);
    struct Case {
        const char* name;
        std::function<void()> fromWorker;
    };
    // Three ways for a worker to get code run on the loop's thread: a queued task, a call that
    // returns a result, and a message sent to the window.
    const Case cases[] = {
        {"task", [] { os::WindowSystem::Existing()->RunOnUiThread([] { g_loopEnded = true; }); }},
        {"call", [] { os::WindowSystem::Existing()->CallOnUiThread([] {
                     g_loopEnded = true;
                     return os::LRESULT(1);
                 }); }},
        {"sent message", [window] { os::SendMessage(window, kEndLoopMessage, 0, 0); }},
    };
    for (const Case& c : cases) {
        // Reset before the worker starts. The flag is a plain bool, so the worker must never touch
        // it directly, only through code run on this thread.
        g_loopEnded = false;
        // The loop is asleep by the time the worker hands its work over.
        std::thread worker([&c] {
            std::this_thread::sleep_for(50ms);
            c.fromWorker();
        });
        EXPECT_TRUE(system.RunLoopWhile([] { return !g_loopEnded; }, 10s)) << c.name;
        worker.join();
    }
}

TEST(ThreadedServices, AWaitOnTheRealClockEndsWhenItsCancelIsSet)
{
    using namespace std::chrono_literals;
    tavrotest::RealClockWindowSystem system;
    struct Case {
        const char* name;
        std::optional<std::chrono::milliseconds> setAfter;  // none: never set
        std::chrono::milliseconds wait;
        bool wholeTime;
    };
    const Case cases[] = {
        {"set before", 0ms, 10s, false},
        {"set during", 50ms, 10s, false},
        {"never set", std::nullopt, 30ms, true},
    };
    for (const Case& c : cases) {
        // An empty optional is not equal to 0ms, so only "set before" starts with the cancel
        // already set.
        os::ClockCancel cancel(c.setAfter == 0ms);
        std::thread setter([&] {
            if (!c.setAfter || *c.setAfter == 0ms)
                return;
            std::this_thread::sleep_for(*c.setAfter);
            cancel.Set();
        });
        const auto started = std::chrono::steady_clock::now();
        // The wait has to return true when its whole time passed and false when the cancel cut it
        // short.
        EXPECT_EQ(os::WaitOnClock(std::uint64_t(c.wait.count()), cancel), c.wholeTime) << c.name;
        const auto took = std::chrono::steady_clock::now() - started;
        // The setter uses cancel and the case by reference, so it must end before this round does.
        setter.join();
        // A cancelled wait of 10 s must end in under 5 s: slack enough for a slow machine, yet out
        // of reach of a wait that ignored the cancel. The uncancelled one may not return before
        // its 30 ms.
        if (c.wholeTime)
            EXPECT_GE(took, c.wait) << c.name;
        else
            EXPECT_LT(took, 5s) << c.name;
    }
}

TEST(ThreadedServices, TheSessionEndSignalReachesTheUserInterfaceThreadOnce)
{
    os::TestHarness harness;
    std::atomic<int> calls{0};
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id where;
    os::InstallSessionEndHandler([&] {
        where = std::this_thread::get_id();
        // Raised after the thread id is stored, so whoever sees the count above zero can read the
        // id.
        ++calls;
    });
    std::thread sender([] {
        // In a threaded program raise signals the calling thread, so both signals arrive away from
        // the user-interface thread. Two different ones must still give a single call.
        raise(SIGTERM);
        raise(SIGHUP);
    });
    sender.join();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (calls == 0 && std::chrono::steady_clock::now() < until) {
        harness.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop stops at the first call; this pump gives a wrong second one the chance to show in
    // the count.
    harness.Pump();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(where, ui);
}

TEST(ThreadedServices, ATransferIsAbandonedFromAnotherThread)
{
    tavrotest::LoopbackHttpServer server;
    server.Script("/slow", {.status = 200, .body = std::string(200, 's'), .trickleMs = 1000});
    std::atomic<bool> cancel{false};
    os::HttpGetRequest request;
    request.url = server.Url("/slow");
    request.cancel = &cancel;
    std::thread canceller([&] {
        // The flag is set 1.2 s into the transfer, which leaves HttpGet 2.8 s to notice it before
        // the 4 s checked below.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        cancel = true;
    });
    const auto started = std::chrono::steady_clock::now();
    // The receiver accepts every piece, so it is not what ends the transfer.
    const os::HttpGetResult result = os::HttpGet(request, [](const char*, std::size_t) { return true; });
    canceller.join();
    EXPECT_FALSE(result.error.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

}
