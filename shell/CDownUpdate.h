#pragma once
// The update record: what the update service announced, and the work that
// brings its installer into the "update" folder, checked, and offers it.
//
// The start-up request runs on its own thread, then the start-up clean-up
// on that thread; the check runs once both the request and the main
// window's start-up are done. Verification and download each run on a
// thread of their own; `state` is read by the user-interface thread.
// Nothing downloaded is offered or opened without its MD5 digest and its
// Ed25519 signature checked against the program's public key.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/CDownTask.h"

class CUINoticeContent;
struct CUpdateInfo;

class CDownUpdate {
public:
    static constexpr int kIdle = 0;
    static constexpr int kFailed = 1;
    static constexpr int kDownloading = 2;
    static constexpr int kReady = 3;
    static constexpr int kNoticeDelaySeconds = 10;
    // The service's answer is small; anything longer is refused.
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
    // The whole request to the service, slow servers included.
    static constexpr long kInfoTimeLimitMs = 30000;
    using NoticeSink = std::function<void(std::unique_ptr<CUINoticeContent>, int delaySeconds)>;

    explicit CDownUpdate(float programVersion);
    // Abandons running transfers and waits for the threads.
    ~CDownUpdate();
    CDownUpdate(const CDownUpdate&) = delete;
    CDownUpdate& operator=(const CDownUpdate&) = delete;

    // True once a request has succeeded; serverVersion is then the version
    // it announced, or the program's own when it announced an older one.
    std::atomic<bool> answered{false};
    std::atomic<float> serverVersion;
    // kIdle, kFailed, kDownloading or kReady; written by the update threads,
    // read by the user-interface thread.
    std::atomic<int> state{kIdle};

    // Starts the start-up request on its own thread: the address (empty: no
    // request), then afterRequest on that thread, then the check when the
    // main window has started.
    void StartStartupRequest(const std::wstring& address, std::function<void()> afterRequest);
    // The main window's start-up is done.
    void NoteStartupDone();
    // One request to the update service, abandoned when the record closes
    // or the time limit passes; false when it failed or its answer could
    // not be read (the record is left as it was).
    bool RequestInfo(const std::wstring& address);
    // An announced version older than the program's is never offered: the
    // record then keeps the program's version.
    void SetInfo(const CUpdateInfo& info);

    void CheckForUpdate();
    // The installer's path in the "update" folder (made when missing); true
    // when the file exists.
    bool GetInstallerPath(std::wstring& path);
    void StartDownload();
    void OnDownStatus(int status);
    void OnVerified();
    // Hands a notice to the tool bar on the user-interface thread, unless
    // the settings say no notices.
    void ShowUpdateWindow(int delaySeconds);

    int GetState() const { return state; }
    std::wstring GetInstallerPathText() const;
    std::wstring GetNotes() const;
    // Whether the file is the announced installer: its MD5 digest and its
    // signature under the program's public key (no key: never).
    bool IsGenuineInstaller(const std::wstring& path) const;
    // Checks the installer again and opens it through the desktop opener;
    // false when it is gone, altered or not signed.
    bool StartInstaller(const std::wstring& path) const;

    // The program's public key; "data\update-key.pem" in the program folder
    // unless set.
    void SetPublicKeyPath(std::wstring path);
    void SetDownloadLimits(const CDownTask::Limits& limits) { limits_ = limits; }
    // Where notices go (the application sets its tool bar); none: dropped.
    void SetNoticeSink(NoticeSink sink) { noticeSink_ = std::move(sink); }
    // Waits for the start-up request, the verification and the download.
    void WaitForWork();

private:
    void RunCheckWhenBothDone();
    void Verify();
    std::wstring PublicKeyPath() const;

    const float programVersion_;
    std::atomic<bool> requestDone_{false};
    std::atomic<bool> startupDone_{false};
    std::atomic<bool> checkStarted_{false};
    std::atomic<bool> closing_{false};

    mutable std::mutex lock_;
    std::wstring notes_;
    std::wstring installerUrl_;
    std::wstring expectedMd5_;
    std::vector<unsigned char> signature_;
    std::wstring installerPath_;
    std::wstring publicKeyPath_;

    // What the signature covers before the installer's bytes.
    std::string SignedPrefix() const;

    CDownTask::Limits limits_;
    NoticeSink noticeSink_;
    std::thread requestThread_;
    std::thread verifyThread_;
    std::unique_ptr<CDownTask> task_;
};
