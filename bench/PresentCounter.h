#pragma once
// Counts the frames a program puts on its desktop window, from outside it:
// the X server's damage extension reports once when the window's pixels
// start to differ from what was last taken as seen; each report is taken at
// once, so the next frame reports again. The program is not changed in any
// way to be counted. One frame put as several rectangles reports once: its
// requests reach the server before the counter has taken the first report.
// Its own connection and thread; speaks the extension's few requests itself.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/uio.h>
#include <thread>

class PresentCounter {
public:
    using Clock = std::chrono::steady_clock;

    PresentCounter(const std::string& display, std::uint32_t window)
    {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &extension_);
        if (!damage || !damage->present)
            return;
        firstEvent_ = damage->first_event;
        if (!QueryVersion())
            return;
        damage_ = xcb_generate_id(connection_);
        const CreateRequest create{0, kCreate, 0, damage_, window, kReportNonEmpty, {}};
        Send(kCreate, &create, sizeof create);
        xcb_flush(connection_);
        watcher_ = std::thread([this] { Watch(); });
    }
    ~PresentCounter()
    {
        stop_ = true;
        if (watcher_.joinable())
            watcher_.join();
        xcb_disconnect(connection_);
    }
    PresentCounter(const PresentCounter&) = delete;
    PresentCounter& operator=(const PresentCounter&) = delete;

    bool Watching() const { return watcher_.joinable(); }
    int Count() const { return count_.load(); }
    // Until a frame after the count'th shows; false when none came.
    bool WaitPast(int count, std::chrono::milliseconds limit) const
    {
        const Clock::time_point end = Clock::now() + limit;
        while (count_.load() <= count) {
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Until no frame has shown for quiet (within limit).
    void WaitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) const
    {
        const Clock::time_point end = Clock::now() + limit;
        int seen = count_.load();
        Clock::time_point since = Clock::now();
        while (Clock::now() < end && Clock::now() - since < quiet) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (count_.load() != seen) {
                seen = count_.load();
                since = Clock::now();
            }
        }
    }

private:
    static constexpr std::uint8_t kQueryVersion = 0;
    static constexpr std::uint8_t kCreate = 1;
    static constexpr std::uint8_t kSubtract = 3;
    static constexpr std::uint8_t kReportNonEmpty = 3;
    static constexpr int kPollMs = 20;

    struct QueryVersionRequest {
        std::uint8_t major;
        std::uint8_t minor;
        std::uint16_t length;
        std::uint32_t clientMajor;
        std::uint32_t clientMinor;
    };
    struct CreateRequest {
        std::uint8_t major;
        std::uint8_t minor;
        std::uint16_t length;
        std::uint32_t damage;
        std::uint32_t drawable;
        std::uint8_t level;
        std::uint8_t pad[3];
    };
    struct SubtractRequest {
        std::uint8_t major;
        std::uint8_t minor;
        std::uint16_t length;
        std::uint32_t damage;
        std::uint32_t repair;
        std::uint32_t parts;
    };

    // xcb fills in the opcode and length; it needs two free entries before
    // the request's own.
    unsigned Send(std::uint8_t opcode, const void* request, std::size_t size, bool reply = false)
    {
        iovec parts[3] = {};
        parts[2].iov_base = const_cast<void*>(request);
        parts[2].iov_len = size;
        xcb_protocol_request_t protocol{1, &extension_, opcode, std::uint8_t(reply ? 0 : 1)};
        return xcb_send_request(connection_, reply ? XCB_REQUEST_CHECKED : 0, parts + 2, &protocol);
    }
    // The server takes no other request of the extension before this one.
    bool QueryVersion()
    {
        const QueryVersionRequest query{0, kQueryVersion, 0, 1, 1};
        xcb_generic_error_t* error = nullptr;
        void* reply = xcb_wait_for_reply(connection_, Send(kQueryVersion, &query, sizeof query, true), &error);
        std::free(error);
        const bool answered = reply != nullptr;
        std::free(reply);
        return answered;
    }
    void Watch()
    {
        pollfd watched{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (!stop_ && !xcb_connection_has_error(connection_)) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                if ((event->response_type & 0x7F) == firstEvent_) {
                    ++count_;
                    const SubtractRequest subtract{0, kSubtract, 0, damage_, 0, 0};
                    Send(kSubtract, &subtract, sizeof subtract);
                    xcb_flush(connection_);
                }
                std::free(event);
            }
            poll(&watched, 1, kPollMs);
        }
    }

    xcb_extension_t extension_{"DAMAGE", 0};
    xcb_connection_t* connection_ = nullptr;
    std::uint8_t firstEvent_ = 0;
    std::uint32_t damage_ = 0;
    std::atomic<int> count_{0};
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};
