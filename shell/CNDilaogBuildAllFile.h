#pragma once
// Shows a build-all run of the open project: the worker (CBuildAllWorker)
// runs on a thread of its own while the dialog shows a busy indicator and
// the latest progress line; the dialog closes itself when the run ends.
// The worker never waits for the window: its listener posts the progress,
// the latest line replacing any the dialog has not shown yet, and the
// dialog's timer repaints the line.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generate/CBuildAllWorker.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/base/CUILoading.h"
#include "uikit/base/CUIText.h"

class CNDilaogBuildAllFile : public CUIDialogShadow {
public:
    // Posted by the worker, answered on the UI thread; the progress line
    // itself waits in the dialog (latest wins).
    static constexpr os::UINT kProgressMessage = 0x802;
    static constexpr os::WPARAM kProgressTotal = 0;
    static constexpr os::WPARAM kProgressWritten = 2;
    static constexpr os::WPARAM kProgressDone = 3;
    static constexpr os::UINT kControlId = 1521;
    static constexpr os::UINT_PTR kRepaintTimer = 1;
    static constexpr int kContentWidth = 550;
    static constexpr int kContentHeight = 40;

    CNDilaogBuildAllFile();
    ~CNDilaogBuildAllFile() override;

    bool OnInitDialog() override;

    // Called on the worker thread before each page from a file, with its
    // path (tests hold the run there).
    void SetBeforePage(std::function<void(const std::wstring&)> hook) { beforePage_ = std::move(hook); }
    // The latest progress line (any thread).
    std::wstring GetStatusText() const;
    // The pages that could not be generated in the last run.
    const std::vector<std::wstring>& GetFailedPages() const { return worker_.GetFailedPages(); }

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    void OnTimer(os::UINT_PTR id) override;

private:
    void BuildAll();
    // Worker side: the new progress line, posted unless a post is pending.
    void PostProgress(os::WPARAM kind, const std::wstring& text);
    // UI side: the status control takes the latest line.
    void OnProgress(os::WPARAM kind);
    bool StartWorker();

    CUILoading busy_;
    CUIText status_;
    std::function<void(const std::wstring&)> beforePage_;
    CBuildAllWorker worker_;
    std::thread thread_;
    mutable std::mutex statusLock_;
    std::wstring statusText_;
    bool statusPosted_ = false;
    bool repaintDue_ = false;
};
