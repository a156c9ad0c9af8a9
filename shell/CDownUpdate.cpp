/*
 * Finds out whether a newer program version exists, fetches its installer and offers it in a
 * notice. The check starts once both the information request and the program's start-up are done;
 * an installer already on disk is verified on its own thread, otherwise it is downloaded to a
 * temporary file. Both ways end in the same digest and signature test before the notice is shown.
 * Work moves between the request, verification and download threads, and lock_ guards the texts,
 * the signature and the task they share.
 */
#include "shell/CDownUpdate.h"

#include "model/helpers/Md5Helpers.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/HttpClient.h"
#include "platform/os/ShellLauncher.h"
#include "platform/os/SignatureCheck.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowSystem.h"
#include "shell/CUIUpdateWnd.h"
#include "shell/CUpdateInfo.h"
#include "store/CConfigStore.h"
#include "store/CStoreServices.h"

#include <filesystem>
#include <system_error>

namespace {

const wchar_t* const kDefaultNotes = L"更新说明：\r\n暂无。";

void RemoveFile(const std::wstring& path)
{
    std::error_code ignored;
    std::filesystem::remove(os::ResolveWinPath(path), ignored);
}

// Turns a failure to create the thread into false, so callers can go on without it.
bool StartThread(std::thread& thread, std::function<void()> work)
{
    try {
        thread = std::thread(std::move(work));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void JoinUnlessSelf(std::thread& thread)
{
    // Joining is skipped on the thread itself, where it would fail.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

}

CDownUpdate::CDownUpdate(float programVersion)
    : serverVersion(programVersion), programVersion_(programVersion), notes_(kDefaultNotes)
{
}

CDownUpdate::~CDownUpdate()
{
    // Set first: it cancels a running information request and keeps a check or a notice from
    // starting while the threads wind down.
    closing_ = true;
    WaitForWork();
}

void CDownUpdate::WaitForWork()
{
    // The order follows how work is started: the request thread may start the verification, and
    // the verification may start the download.
    JoinUnlessSelf(requestThread_);
    JoinUnlessSelf(verifyThread_);
    // The task's callback takes the lock: wait outside it. Nothing replaces
    // the task once the verification has ended.
    CDownTask* task = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        task = task_.get();
    }
    if (task)
        task->Wait();
}

void CDownUpdate::StartStartupRequest(const std::wstring& address, std::function<void()> afterRequest)
{
    const bool started = StartThread(requestThread_, [this, address, after = std::move(afterRequest)] {
        if (!address.empty())
            RequestInfo(address);
        // Runs on the request thread, whether or not the request succeeded, and before the check
        // can begin.
        if (after)
            after();
        requestDone_ = true;
        RunCheckWhenBothDone();
    });
    if (!started) {
        // Without a thread the request still counts as done, or the check would wait for it for
        // ever.
        requestDone_ = true;
        RunCheckWhenBothDone();
    }
}

void CDownUpdate::NoteStartupDone()
{
    startupDone_ = true;
    RunCheckWhenBothDone();
}

void CDownUpdate::RunCheckWhenBothDone()
{
    // The exchange comes last on purpose: it is reached only when both sides are done, so an early
    // call does not use up the single start. If both threads arrive together, one gets false and
    // runs the check, the other gets true and leaves.
    if (closing_ || !requestDone_ || !startupDone_ || checkStarted_.exchange(true))
        return;
    CheckForUpdate();
}

bool CDownUpdate::RequestInfo(const std::wstring& address)
{
    os::HttpGetRequest request;
    request.url = os::ToUtf8(address);
    request.connectTimeoutMs = limits_.connectTimeoutMs;
    request.stallSeconds = limits_.stallSeconds;
    // The answer is collected in memory, so its size is capped here.
    request.maxBytes = kMaxAnswerBytes;
    request.totalTimeoutMs = kInfoTimeLimitMs;
    // Closing the program does not wait for a slow service.
    request.cancel = &closing_;
    std::string answer;
    const os::HttpGetResult result = os::HttpGet(request, [&answer](const char* data, std::size_t size) {
        answer.append(data, size);
        return true;
    });
    if (result.status != 200 || !result.error.empty())
        return false;
    const std::optional<CUpdateInfo> info = CUpdateInfo::Parse(answer);
    if (!info)
        return false;
    SetInfo(*info);
    return true;
}

void CDownUpdate::SetInfo(const CUpdateInfo& info)
{
    // An older version counts as an answer but changes nothing: with program 2.5 and an answer of
    // 2.4, serverVersion keeps its value.
    if (info.version < programVersion_) {
        answered = true;
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Empty notes leave the default text in place.
        if (!info.notes.empty())
            notes_ = info.notes;
        installerUrl_ = info.installerUrl;
        expectedMd5_ = info.md5;
        signature_ = info.signature;
    }
    serverVersion = info.version;
    answered = true;
}

bool CDownUpdate::GetInstallerPath(std::wstring& path)
{
    const std::wstring folder = StoreServices().GetDataPath(L"update");
    EnsureFolder(folder);
    path = folder + L"\\Tavro_Install" + FormatFloatKeepDecimal(serverVersion) + L".exe";
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Stored even when the file does not exist yet, because StartDownload derives the
        // temporary name from it.
        installerPath_ = path;
    }
    return PathExists(path);
}

void CDownUpdate::CheckForUpdate()
{
    // Only a newer version is offered.
    if (!(serverVersion > programVersion_))
        return;
    std::wstring path;
    if (!GetInstallerPath(path)) {
        StartDownload();
        return;
    }
    // Hashing a large installer takes time, so it runs apart from the calling thread, which may be
    // the one that reported start-up done.
    if (!StartThread(verifyThread_, [this] { Verify(); }))
        state = kFailed;
}

void CDownUpdate::Verify()
{
    state = IsGenuineInstaller(GetInstallerPathText()) ? kReady : kFailed;
    OnVerified();
}

void CDownUpdate::OnVerified()
{
    if (state == kReady) {
        ShowUpdateWindow(kNoticeDelaySeconds);
        return;
    }
    // The file under the final name failed the test; it is removed and fetched again.
    RemoveFile(GetInstallerPathText());
    StartDownload();
}

void CDownUpdate::StartDownload()
{
    state = kDownloading;
    std::wstring url;
    std::wstring md5;
    std::wstring temporary;
    {
        std::lock_guard<std::mutex> guard(lock_);
        url = installerUrl_;
        md5 = expectedMd5_;
        temporary = installerPath_ + L".tmp";
    }
    // Clears what an interrupted earlier download may have left.
    RemoveFile(temporary);
    auto task = std::make_unique<CDownTask>(url, temporary);
    task->SetExpectedMd5(md5);
    task->SetLimits(limits_);
    task->SetCallback([this](int status) { OnDownStatus(status); });
    // The plain pointer stays usable after ownership moves to task_. The task is stored before it
    // starts, so WaitForWork can find it, and started outside the lock, which OnDownStatus needs.
    CDownTask* started = task.get();
    {
        std::lock_guard<std::mutex> guard(lock_);
        task_ = std::move(task);
    }
    // A task that cannot start does not call its callback, so the failure is reported by hand.
    if (!started->Start())
        OnDownStatus(CDownTask::kFailed);
}

// Runs on the download thread, or on the caller's when the task could not start. The temporary
// file is tested before it is renamed, so a download gets the final name only after passing; if
// any step fails, the temporary file is removed.
void CDownUpdate::OnDownStatus(int status)
{
    const std::wstring installer = GetInstallerPathText();
    const std::wstring temporary = installer + L".tmp";
    if (status != CDownTask::kDone) {
        state = kFailed;
        RemoveFile(temporary);
        return;
    }
    // The digest matched; the signature decides whether it is ours.
    if (!IsGenuineInstaller(temporary) || !RenamePath(temporary, installer) || !PathExists(installer)) {
        state = kFailed;
        RemoveFile(temporary);
        return;
    }
    // Set after the rename, so at this point the ready state means the installer stands under its
    // final name.
    state = kReady;
    ShowUpdateWindow(kNoticeDelaySeconds);
}

void CDownUpdate::ShowUpdateWindow(int delaySeconds)
{
    if (closing_ || StoreServices().GetConfig().showUpdatePage == 0)
        return;
    auto notice = std::make_unique<CUIUpdateWnd>();
    notice->SetNotes(serverVersion, GetNotes());
    notice->SetInstallerPath(GetInstallerPathText());
    // Made here, handed over on the user-interface thread, which creates the
    // window.
    auto carried = std::make_shared<std::unique_ptr<CUINoticeContent>>(std::move(notice));
    // The notice sits in a shared pointer so that the lambda can be copied, which a captured
    // unique_ptr would prevent. The first run moves the content out.
    auto handOver = [this, carried, delaySeconds] {
        std::unique_ptr<CUINoticeContent> content = std::move(*carried);
        if (noticeSink_)
            noticeSink_(std::move(content), delaySeconds);
    };
    // With no window system running, the notice is simply dropped.
    if (os::WindowSystem* system = os::WindowSystem::Existing())
        system->RunOnUiThread(std::move(handOver));
}

std::wstring CDownUpdate::GetInstallerPathText() const
{
    // Returns a copy made under the lock, so the caller can use it while other threads change the
    // member.
    std::lock_guard<std::mutex> guard(lock_);
    return installerPath_;
}

std::wstring CDownUpdate::GetNotes() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return notes_;
}

void CDownUpdate::SetPublicKeyPath(std::wstring path)
{
    std::lock_guard<std::mutex> guard(lock_);
    publicKeyPath_ = std::move(path);
}

std::wstring CDownUpdate::PublicKeyPath() const
{
    std::lock_guard<std::mutex> guard(lock_);
    // An empty path selects the key file in the program's data folder.
    return publicKeyPath_.empty() ? GetAppFilePath(L"data\\update-key.pem") : publicKeyPath_;
}

bool CDownUpdate::IsGenuineInstaller(const std::wstring& path) const
{
    std::wstring md5;
    std::vector<unsigned char> signature;
    {
        // Copies the expected values and releases the lock, so the slow hashing below does not
        // block other threads.
        std::lock_guard<std::mutex> guard(lock_);
        md5 = TrimText(expectedMd5_);
        signature = signature_;
    }
    // A missing or wrongly sized digest rejects the file instead of skipping the comparison. The
    // length test comes first because it needs no disk access.
    if (md5.size() != 32 || !PathExists(path) || !IsSameTextNoCase(Md5OfFile(path), md5))
        return false;
    return os::VerifyEd25519File(os::ResolveWinPath(PublicKeyPath()), os::ResolveWinPath(path), signature,
                                 limits_.maxBytes, SignedPrefix());
}

std::string CDownUpdate::SignedPrefix() const
{
    // Repeats the file name that GetInstallerPath builds, followed by a line feed. Both must use
    // the same version format, and a change here makes existing signatures fail.
    return "Tavro_Install" + os::ToUtf8(FormatFloatKeepDecimal(serverVersion)) + ".exe\n";
}

bool CDownUpdate::StartInstaller(const std::wstring& path) const
{
    // The file is tested again right before launch, whatever an earlier check found, since it may
    // have changed on disk in between.
    if (path.empty() || !IsGenuineInstaller(path))
        return false;
    return os::ShellOpen(path);
}
