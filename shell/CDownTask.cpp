/*
 * Downloads one file on a worker thread and accepts it only when its MD5 matches. Start launches
 * Run, which calls Download, stores the final status, deletes a failed file and then notifies.
 * Callback, digest and limits are plain members read by that thread, so they must be set before
 * Start.
 */
#include "shell/CDownTask.h"

#include "model/helpers/Md5Helpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/HttpClient.h"
#include "platform/os/WinPath.h"

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// A digest the check can trust: 32 hexadecimal digits, blanks around
// ignored. Anything else fails the download instead of skipping the check.
bool IsDigest(const std::wstring& text)
{
    const std::wstring digest = TrimText(text);
    if (digest.size() != 32)
        return false;
    for (wchar_t c : digest)
        if (!std::iswxdigit(c))
            return false;
    return true;
}

void RemoveFile(const std::wstring& path)
{
    std::error_code ignored;
    std::filesystem::remove(os::ResolveWinPath(path), ignored);
}

}

CDownTask::CDownTask(std::wstring url, std::wstring filePath) : url_(std::move(url)), filePath_(std::move(filePath))
{
}

CDownTask::~CDownTask()
{
    // The flag has to be set before the wait, or the destructor would sit through the whole
    // transfer.
    cancel_ = true;
    Wait();
}

bool CDownTask::Start()
{
    status_ = kDownloading;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        status_ = kFailed;
        return false;
    }
    return true;
}

void CDownTask::Wait()
{
    // The callback runs on the download thread, and a thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void CDownTask::Run()
{
    status_ = Download() ? kDone : kFailed;
    if (status_ == kFailed)
        RemoveFile(filePath_);
    NotifyStatus();
}

bool CDownTask::Download()
{
    // Checked before the file is opened, so a bad digest costs no transfer.
    if (!IsDigest(md5_))
        return false;
    std::ofstream out(os::ResolveWinPath(filePath_), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    os::HttpGetRequest request;
    request.url = os::ToUtf8(url_);
    request.connectTimeoutMs = limits_.connectTimeoutMs;
    request.stallSeconds = limits_.stallSeconds;
    request.maxBytes = limits_.maxBytes;
    request.cancel = &cancel_;
    const os::HttpGetResult result = os::HttpGet(request, [&out](const char* data, std::size_t size) {
        out.write(data, static_cast<std::streamsize>(size));
        // A failed write, such as on a full disk, is reported back to the transfer as false.
        return bool(out);
    });
    // Closing flushes the last bytes, so a late write error shows in the stream and the digest
    // below reads the complete file.
    out.close();
    if (result.status != 200 || !result.error.empty() || !out)
        return false;
    return IsSameTextNoCase(Md5OfFile(filePath_), TrimText(md5_));
}

void CDownTask::NotifyStatus()
{
    if (onStatus_)
        onStatus_(status_);
}
