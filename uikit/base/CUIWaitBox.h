#pragma once
// The small box shown while a job that may take long (reaching a server)
// runs on its own thread: what is being done, a bar that keeps running, and
// 取消. The window behind keeps painting meanwhile. 取消, Escape or the close
// box raise the job's cancel flag and say so; the box stays until the job
// has returned, which a job that watches the flag does within a moment.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/gfx/SolidBrush.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIWaitBox : public CUIDialogShadow {
public:
    using Job = std::function<void(const std::atomic<bool>& cancel)>;

    // Job -> box, posted once the job has returned.
    static constexpr os::UINT kMsgJobDone = 0x36CE;
    static constexpr os::UINT_PTR kRunTimer = 3;
    static constexpr os::UINT kRunMs = 40;
    static constexpr int kBodyWidth = 320;
    static constexpr int kBodyHeight = 90;
    static constexpr int kTrackHeight = 6;
    static constexpr int kRunnerWidth = 60;
    static constexpr int kRunnerStep = 8;

    CUIWaitBox(std::wstring text, Job job);
    ~CUIWaitBox() override;

    // Shows the box over the window in front until the job has returned;
    // false when the user cancelled it.
    static bool Run(const std::wstring& text, Job job);

    bool IsCancelled() const { return cancel_.load(); }
    void DescribeItems(os::ItemSink& sink) const override;
    int RunnerOffset() const { return runner_; }

protected:
    bool OnInitDialog() override;
    void DrawContent(gfx::Graphics* g) override;
    void OnTimer(os::UINT_PTR id) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    // Only the job's end closes the box: the job may still use what the
    // caller lent it.
    void OnOK() override {}
    void OnCancel() override;

private:
    os::RECT TrackRect() const;
    os::RECT TextRect() const;
    const wchar_t* ShownText() const;
    void OnJobDone();

    std::wstring text_;
    Job job_;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
    int runner_ = 0;
    gfx::SolidBrush trackBrush_{gfx::Color::FromRgb(230, 230, 230)};
    gfx::SolidBrush runnerBrush_{gfx::Color::FromRgb(33, 73, 255)};
};
