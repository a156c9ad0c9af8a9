#pragma once
// A multipart/form-data body built in memory and posted to the bug
// endpoint on a worker thread. Every text goes into the body in the system
// code page (GB18030); the boundary is the fixed "A300x". The result, 1 when the
// server answered 200 and 0 otherwise, comes back to a window as
// kUploadDoneMessage (wParam 0, lParam the result), posted by the worker so
// that it never waits for the window's thread and can always be joined.
#include "platform/os/WinTypes.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CHttpUpload {
public:
    static constexpr os::UINT kUploadDoneMessage = 0x8E6;
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kTotalTimeoutMs = 60000;

    CHttpUpload() = default;
    // Abandons a running upload: the worker stops at its next chance,
    // reports to no window and is joined.
    ~CHttpUpload();
    CHttpUpload(const CHttpUpload&) = delete;
    CHttpUpload& operator=(const CHttpUpload&) = delete;

    // Empties the body before the parts of a new attempt.
    void NewBody();
    void AddField(const std::wstring& name, const std::wstring& value);
    bool AddFile(const std::wstring& fieldName, const std::wstring& fileName, const std::filesystem::path& path);

    // Finishes the body and posts it on a worker thread; window receives the result.
    void Start(const std::wstring& url, os::HWND window);
    // The post itself, synchronous: 1 on status 200, else 0.
    int Upload(const std::wstring& url);

    void AppendBytes(const void* bytes, size_t count);
    void Finish();
    void WriteTextPart(const std::wstring& name, const std::wstring& value);
    bool WriteFilePart(const std::wstring& name, const std::wstring& fileName, const std::filesystem::path& path);

    const std::vector<unsigned char>& Body() const { return body_; }
    void SetTimeouts(long connectMs, long totalMs);

private:
    struct Job;
    static void RunJob(std::shared_ptr<Job> job);
    void StopWorker();
    static int Post(const std::string& url, const std::string& header, const std::vector<unsigned char>& body,
                    long connectMs, long totalMs, const std::atomic<bool>* cancel);
    void AppendAnsi(const std::wstring& text);

    std::string header_ = "Content-Type:multipart/form-data; boundary=A300x";
    std::wstring filePartTemplate_ = L"--A300x\r\nContent-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\n"
                                     L"Content-Type: application/octet-stream\r\n\r\n";
    std::wstring textPartTemplate_ = L"--A300x\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n";
    std::vector<unsigned char> body_;
    int finished_ = 0;
    std::shared_ptr<Job> job_;
    std::thread worker_;
    os::HWND window_ = nullptr;
    std::wstring url_;
    long connectTimeoutMs_ = kConnectTimeoutMs;
    long totalTimeoutMs_ = kTotalTimeoutMs;
};
