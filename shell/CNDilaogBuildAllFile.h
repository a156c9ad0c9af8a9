#pragma once
// Regenerates the whole site of the open project: the server layer, every
// template page, then every master and normal page below BIN, each loaded
// into a page view of its own without a window. A worker thread does the
// work while the dialog shows a busy indicator and the latest progress line;
// the dialog closes itself when the run ends. The worker never waits for
// the window: it posts its progress, the latest line replacing any the
// dialog has not shown yet, and the dialog's timer repaints the line.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "uikit/base/CUIDialogShadow.h"
#include "uikit/base/CUILoading.h"
#include "uikit/base/CUIText.h"

struct CPageData;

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

    // The pause after each page from a file (100 ms unless set).
    void SetPagePause(std::chrono::milliseconds pause) { pagePause_ = pause; }
    // Called on the worker thread before each page from a file, with its
    // path (tests hold the run there).
    void SetBeforePage(std::function<void(const std::wstring&)> hook) { beforePage_ = std::move(hook); }
    // The latest progress line (any thread).
    std::wstring GetStatusText() const;
    // The pages that could not be generated in the last run; a page whose
    // stylesheet another page of the run already writes is listed with
    // that page's path.
    const std::vector<std::wstring>& GetFailedPages() const { return failed_; }

    // The generated file of a page below binFolder.
    static std::wstring GetOutputPath(const std::wstring& projectFolder, const std::wstring& binFolder,
                                      const CPageData& page, int projectKind);
    // Normal (".qel") and master (".mqel") page files below the folder, in
    // path order; template pages and other files are left out.
    static void ScanPageFiles(const std::wstring& folder, std::set<std::wstring>& pages,
                              std::set<std::wstring>& masters);

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    void OnTimer(os::UINT_PTR id) override;

private:
    void BuildAll();
    void GenerateTemplatePages();
    // False when the page could not be loaded or written.
    bool GeneratePageFromFile(const std::wstring& path);
    // Worker side: the new progress line, posted unless a post is pending.
    void PostProgress(os::WPARAM kind, const std::wstring& text);
    // UI side: the status control takes the latest line.
    void OnProgress(os::WPARAM kind);
    bool StartWorker();

    CUILoading busy_;
    CUIText status_;
    std::thread worker_;
    std::wstring binFolder_;
    mutable std::mutex statusLock_;
    std::wstring statusText_;
    bool statusPosted_ = false;
    bool repaintDue_ = false;
    std::chrono::milliseconds pagePause_{100};
    std::function<void(const std::wstring&)> beforePage_;
    std::vector<std::wstring> failed_;
};
