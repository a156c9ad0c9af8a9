#pragma once
// Shows a build-all run of the open project: the worker (CBuildAllWorker)
// runs on a thread of its own while the dialog shows a busy indicator and
// the latest progress line; the dialog closes itself when the run ends.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "generate/CBuildAllWorker.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/base/CUILoading.h"
#include "uikit/base/CUIText.h"

class CNDilaogBuildAllFile : public CUIDialogShadow {
public:
    // Sent by the worker, answered on the UI thread.
    static constexpr os::UINT kProgressMessage = 0x802;
    static constexpr os::WPARAM kProgressTotal = 0;
    static constexpr os::WPARAM kProgressWritten = 2;
    static constexpr os::WPARAM kProgressDone = 3;
    static constexpr os::UINT kControlId = 1521;
    static constexpr int kContentWidth = 550;
    static constexpr int kContentHeight = 40;

    CNDilaogBuildAllFile();
    ~CNDilaogBuildAllFile() override;

    bool OnInitDialog() override;

    // The pause after each page from a file (100 ms unless set).
    void SetPagePause(std::chrono::milliseconds pause) { worker_.SetPagePause(pause); }
    // Called on the worker thread before each page from a file, with its
    // path (tests hold the run there).
    void SetBeforePage(std::function<void(const std::wstring&)> hook) { beforePage_ = std::move(hook); }
    const std::wstring& GetStatusText() const { return statusText_; }
    // The pages that could not be generated in the last run.
    const std::vector<std::wstring>& GetFailedPages() const { return worker_.GetFailedPages(); }

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void BuildAll();
    void SendProgress(os::WPARAM kind, os::LPARAM value);
    void OnProgress(os::WPARAM kind, os::LPARAM value);
    bool StartWorker();

    CUILoading busy_;
    CUIText status_;
    std::function<void(const std::wstring&)> beforePage_;
    CBuildAllWorker worker_;
    std::thread thread_;
    std::wstring statusText_;
};
