#pragma once
// One installer download on its own thread: the body goes to the file as it
// arrives, the file's MD5 is compared with the expected digest, and the final
// status (1 failed, 3 done) reaches the callback on the download thread.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

class CDownTask {
public:
    static constexpr int kFailed = 1;
    static constexpr int kDownloading = 2;
    static constexpr int kDone = 3;

    struct Limits {
        long connectTimeoutMs = 60000;
        long stallSeconds = 60;
        std::size_t maxBytes = std::size_t(1) << 30;
    };

    CDownTask(std::wstring url, std::wstring filePath);
    // Abandons a running transfer and waits for its thread.
    ~CDownTask();
    CDownTask(const CDownTask&) = delete;
    CDownTask& operator=(const CDownTask&) = delete;

    void SetCallback(std::function<void(int)> onStatus) { onStatus_ = std::move(onStatus); }
    void SetExpectedMd5(std::wstring md5) { md5_ = std::move(md5); }
    void SetLimits(const Limits& limits) { limits_ = limits; }
    // False when the thread could not start (the status is then 1).
    bool Start();
    int GetStatus() const { return status_; }
    // Waits for the download thread to end.
    void Wait();

private:
    void Run();
    bool Download();
    void NotifyStatus();

    std::wstring url_;
    std::wstring filePath_;
    std::wstring md5_;
    Limits limits_;
    std::function<void(int)> onStatus_;
    std::atomic<int> status_{0};
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};
