/*
 * Runs the build of all files on a second thread and shows its progress. The worker's callbacks go
 * through PostProgress, which stores the line under statusLock_ and posts a message; OnProgress
 * picks it up on the UI thread, and OnTimer does the delayed repaints. When the run is over,
 * BuildAll posts kProgressDone, on which OnProgress lists the failed pages and has the dialog
 * close.
 */
#include "shell/CNDilaogBuildAllFile.h"

#include <system_error>

#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"

namespace {

const wchar_t kTitle[] = L"生成文件";
const wchar_t kTotalText[] = L"总文件数为:";
const wchar_t kWrittenText[] = L"生成文件成功:";
const wchar_t kStartFailedText[] = L"生成文件失败！";
const wchar_t kPagesFailedText[] = L"以下页面未能生成：";
constexpr os::RECT kBusyRect{5, 35, 545, 55};
constexpr os::RECT kStatusRect{5, 65, 545, 90};
constexpr os::COLORREF kBusyBack = 255;
constexpr os::COLORREF kBusyFirst = 8944132;
constexpr os::COLORREF kBusySecond = 255;
constexpr os::UINT kBusyIntervalMs = 100;
constexpr int kNoButtons = -1;

}

// The worker reports from its thread: the dialog answers on the UI thread.
CNDilaogBuildAllFile::CNDilaogBuildAllFile()
    : worker_({[this](int count) { PostProgress(kProgressTotal, kTotalText + std::to_wstring(count)); },
               [this](const std::wstring& path) { PostProgress(kProgressWritten, kWrittenText + path); },
               [this](const std::wstring& path) {
                   // Read on the worker thread without a lock, so the hook must be set before
                   // OnInitDialog starts the thread.
                   if (beforePage_)
                       beforePage_(path);
               }})
{
}

// Destroying a joinable std::thread would terminate the program, and the worker uses this object's
// members, so the destructor waits for the run to end.
CNDilaogBuildAllFile::~CNDilaogBuildAllFile()
{
    if (thread_.joinable())
        thread_.join();
}

bool CNDilaogBuildAllFile::OnInitDialog()
{
    SetContentSize(kContentWidth, kContentHeight);
    SetTitle(kTitle);
    SetButtonMode(kNoButtons);
    const bool result = CUIDialogShadow::OnInitDialog();
    busy_.Create(this, kBusyRect, kControlId);
    busy_.SetColors(kBusyBack, kBusyFirst, kBusySecond);
    busy_.Start(kBusyIntervalMs);
    status_.Create(this, kStatusRect, kControlId);
    SetTimer(kRepaintTimer, kBusyIntervalMs);
    // Started last, because the worker posts to m_hWnd and OnProgress writes to status_; both must
    // exist by then.
    if (!StartWorker())
        TheApp().ShowAlert(kStartFailedText, os::kPromptOk);
    return result;
}

bool CNDilaogBuildAllFile::StartWorker()
{
    try {
        thread_ = std::thread([this] { BuildAll(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

os::LRESULT CNDilaogBuildAllFile::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case kProgressMessage:
        OnProgress(wParam);
        return 0;
    default: return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}

void CNDilaogBuildAllFile::OnTimer(os::UINT_PTR id)
{
    if (id != kRepaintTimer) {
        CUIDialogShadow::OnTimer(id);
        return;
    }
    // Used on the UI thread only, hence no lock. However many lines arrive within 100 ms, they
    // cost one repaint.
    if (repaintDue_) {
        repaintDue_ = false;
        status_.Invalidate(false);
    }
}

std::wstring CNDilaogBuildAllFile::GetStatusText() const
{
    std::lock_guard lock(statusLock_);
    return statusText_;
}

void CNDilaogBuildAllFile::OnProgress(os::WPARAM kind)
{
    std::wstring text;
    {
        std::lock_guard lock(statusLock_);
        // Cleared under the same lock that copies the text: a line stored after this point posts
        // again, so the newest one is not left unseen.
        statusPosted_ = false;
        text = statusText_;
    }
    // A written page's line waits for the timer's repaint; the first and
    // the last line show at once.
    const bool now = kind != kProgressWritten;
    status_.SetTextDefault(text, now);
    repaintDue_ = !now;
    if (kind != kProgressDone)
        return;
    // The worker has ended its run; it is joined when the dialog goes.
    KillTimer(kRepaintTimer);
    // Run has returned before kProgressDone is posted, so the list no longer changes while it is
    // read here.
    if (!GetFailedPages().empty()) {
        std::wstring report = kPagesFailedText;
        for (const std::wstring& path : GetFailedPages())
            report += L"\r\n" + path;
        TheApp().ShowAlert(report, os::kPromptOk);
    }
    busy_.Stop();
    // Posted, so that this handler returns before the window closes.
    os::PostMessage(m_hWnd, os::WM_CLOSE, 0, 0);
}

// If three pages are written before the dialog reacts, the first posts and the other two only
// replace the text, so the third is shown. The total and the end are posted regardless, and an
// empty text keeps the last line.
void CNDilaogBuildAllFile::PostProgress(os::WPARAM kind, const std::wstring& text)
{
    bool post = kind != kProgressWritten;
    {
        std::lock_guard lock(statusLock_);
        if (!text.empty())
            statusText_ = text;
        post = post || !statusPosted_;
        statusPosted_ = true;
    }
    if (post)
        os::PostMessage(m_hWnd, kProgressMessage, kind, 0);
}

void CNDilaogBuildAllFile::BuildAll()
{
    worker_.Run();
    PostProgress(kProgressDone, {});
}
