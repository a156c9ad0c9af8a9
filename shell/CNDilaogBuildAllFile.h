#pragma once
// Regenerates the whole site of the open project: the server layer, every
// template page, then every master and normal page below BIN, each loaded
// into a page view of its own without a window. A worker thread does the
// work while the dialog shows a busy indicator and the latest progress line;
// the dialog closes itself when the run ends.
#include <atomic>
#include <chrono>
#include <functional>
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
    void SetPagePause(std::chrono::milliseconds pause) { pagePause_ = pause; }
    // Called on the worker thread before each page from a file, with its
    // path (tests hold the run there).
    void SetBeforePage(std::function<void(const std::wstring&)> hook) { beforePage_ = std::move(hook); }
    const std::wstring& GetStatusText() const { return statusText_; }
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

private:
    void BuildAll();
    void GenerateTemplatePages();
    // False when the page could not be loaded or written.
    bool GeneratePageFromFile(const std::wstring& path);
    void SendProgress(os::WPARAM kind, os::LPARAM value);
    void OnProgress(os::WPARAM kind, os::LPARAM value);
    bool StartWorker();

    CUILoading busy_;
    CUIText status_;
    std::thread worker_;
    std::wstring binFolder_;
    std::wstring statusText_;
    std::chrono::milliseconds pagePause_{100};
    std::function<void(const std::wstring&)> beforePage_;
    std::vector<std::wstring> failed_;
};
