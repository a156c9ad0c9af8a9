#include "shell/CNDilaogBuildAllFile.h"

#include <memory>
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
    : worker_({[this](int count) { SendProgress(kProgressTotal, count); },
               [this](const std::wstring& path) {
                   SendProgress(kProgressWritten, reinterpret_cast<os::LPARAM>(new std::wstring(path)));
               },
               [this](const std::wstring& path) {
                   if (beforePage_)
                       beforePage_(path);
               }})
{
}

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
    if (!StartWorker())
        TheApp().ShowAlert(kStartFailedText, 0);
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
        OnProgress(wParam, lParam);
        return 0;
    default: return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}

void CNDilaogBuildAllFile::OnProgress(os::WPARAM kind, os::LPARAM value)
{
    switch (kind) {
    case kProgressTotal:
        statusText_ = kTotalText + std::to_wstring(value);
        status_.SetTextDefault(statusText_, true);
        break;
    case kProgressWritten: {
        std::unique_ptr<std::wstring> path(reinterpret_cast<std::wstring*>(value));
        statusText_ = kWrittenText + *path;
        status_.SetTextDefault(statusText_, true);
        break;
    }
    case kProgressDone:
        // The worker is still inside its send: it is joined when the dialog
        // goes, not here.
        if (!GetFailedPages().empty()) {
            std::wstring text = kPagesFailedText;
            for (const std::wstring& path : GetFailedPages())
                text += L"\r\n" + path;
            TheApp().ShowAlert(text, 0);
        }
        busy_.Stop();
        os::PostMessage(m_hWnd, os::WM_CLOSE, 0, 0);
        break;
    default: break;
    }
}

void CNDilaogBuildAllFile::SendProgress(os::WPARAM kind, os::LPARAM value)
{
    os::SendMessage(m_hWnd, kProgressMessage, kind, value);
}

void CNDilaogBuildAllFile::BuildAll()
{
    worker_.Run();
    SendProgress(kProgressDone, 1);
}
