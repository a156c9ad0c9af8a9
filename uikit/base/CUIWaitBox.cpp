/*
 * Runs a job on a worker thread under a modal box and turns its end into the box's result.
 * OnInitDialog starts the animation timer and the thread; the thread runs the job and posts
 * kMsgJobDone, and OnJobDone then joins it and ends the dialog on the UI thread. Cancelling only
 * raises the atomic flag the job was given and repaints, so the box stays up until that message
 * arrives.
 */
#include "uikit/base/CUIWaitBox.h"

#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"

namespace {

const wchar_t kTitle[] = L"请稍候";
const wchar_t kCancellingText[] = L"正在取消…";
constexpr int kMargin = 20;
constexpr int kTextHeight = 30;
constexpr int kTrackTop = 64;

}

CUIWaitBox::CUIWaitBox(std::wstring text, Job job) : text_(std::move(text)), job_(std::move(job))
{
    SetTitle(kTitle);
}

// A box that goes before its job's end (the program closing) asks the job
// to stop and waits for it: the job may use what its caller lent it.
CUIWaitBox::~CUIWaitBox()
{
    cancel_ = true;
    // After a normal end OnJobDone has already joined, and a box that was never opened has no
    // thread; join would throw in both cases.
    if (thread_.joinable())
        thread_.join();
}

bool CUIWaitBox::Run(const std::wstring& text, Job job)
{
    CUIWaitBox box(text, std::move(job));
    box.RunModal(false);
    // The flag decides, not the job's progress: a cancel raised just as the job finishes still
    // returns false.
    return !box.IsCancelled();
}

bool CUIWaitBox::OnInitDialog()
{
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    // 取消 alone: the box has nothing to confirm.
    ok_.shown = 0;
    os::SetTimer(m_hWnd, kRunTimer, kRunMs);
    // The thread gets its own copy of the handle and need not read m_hWnd from the window object.
    const os::HWND box = m_hWnd;
    thread_ = std::thread([this, box] {
        // The job must not let an exception out: nothing on this thread catches it, so the program
        // would terminate.
        job_(cancel_);
        // Posted rather than sent: a send would wait for OnJobDone, which itself waits in join for
        // this thread.
        os::PostMessage(box, kMsgJobDone, 0, 0);
    });
    return result;
}

os::RECT CUIWaitBox::TrackRect() const
{
    const int top = kCaptionHeight + kTrackTop;
    return {kMargin, top, Width() - kMargin, top + kTrackHeight};
}

os::RECT CUIWaitBox::TextRect() const
{
    const int top = kCaptionHeight + kMargin;
    return {kMargin, top, Width() - kMargin, top + kTextHeight};
}

const wchar_t* CUIWaitBox::ShownText() const
{
    return IsCancelled() ? kCancellingText : text_.c_str();
}

void CUIWaitBox::DescribeItems(os::ItemSink& sink) const
{
    CUIDialogShadow::DescribeItems(sink);
    sink.Item({.text = ShownText(), .rect = TextRect()});
}

void CUIWaitBox::DrawContent(gfx::Graphics* g)
{
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetLineAlignment(gfx::StringAlignment::Center);
    const gfx::Font font(bodyFace_, float(bodySize_));
    const os::RECT text = TextRect();
    g->DrawString(ShownText(), font, {float(text.left), float(text.top), float(text.Width()), float(kTextHeight)},
                  format, bodyTextBrush_);
    const os::RECT track = TrackRect();
    g->FillRectangle(trackBrush_, float(track.left), float(track.top), float(track.Width()), float(kTrackHeight));
    // The remainder keeps the runner inside the track. For a track 280 wide travel is 220, so a
    // runner_ of 216 is drawn at 216 and the next value, 224, wraps to 3.
    const int travel = track.Width() - kRunnerWidth;
    g->FillRectangle(runnerBrush_, float(track.left + runner_ % (travel + 1)), float(track.top), float(kRunnerWidth),
                     float(kTrackHeight));
}

void CUIWaitBox::OnTimer(os::UINT_PTR id)
{
    if (id != kRunTimer) {
        DefaultHandling();
        return;
    }
    runner_ += kRunnerStep;
    os::InvalidateRect(m_hWnd, nullptr, false);
}

os::LRESULT CUIWaitBox::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message != kMsgJobDone)
        return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    OnJobDone();
    return 0;
}

void CUIWaitBox::OnJobDone()
{
    // The job has returned by now, so this waits only for the thread to finish its post.
    thread_.join();
    os::KillTimer(m_hWnd, kRunTimer);
    EndDialog(IsCancelled() ? os::IDCANCEL : os::IDOK);
}

void CUIWaitBox::OnCancel()
{
    cancel_ = true;
    os::InvalidateRect(m_hWnd, nullptr, false);
}
