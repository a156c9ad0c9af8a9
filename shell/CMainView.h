#pragma once
// The document area of the main window: one tab per open page with its
// design canvas, the two rulers and the floating tools palette. It opens
// pages into canvases, switches the visible canvas with the selected tab,
// asks before an unsaved page closes, keeps the tab titles in step with the
// pages' modified mark, forwards keys to the active canvas, follows the
// zoom and remembers which pages a project had open.
#include "shell/CHubPanel.h"
#include "shell/CRecoveryCopies.h"
#include "uikit/base/CUControls.h"
#include "uikit/docking/CUIMeasurementView.h"
#include "uikit/docking/CUITabTitles.h"
#include "uikit/docking/CUITools.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPageLoader;
class CPageView;
class CWorkView;
struct CPageData;

class CMainView : public CUControls, public CHubPanel {
public:
    static constexpr os::UINT kControlId = 0x5FF8;
    static constexpr os::UINT kTabStripId = 0x3082E;
    // Sent by the project switch with the remembered open-document list.
    static constexpr os::UINT kPrepareDocumentsMessage = 0x1438;
    // Sent after it: the remembered pages are attached on this window's thread.
    static constexpr os::UINT kReopenDocumentsMessage = 0x1500;
    // Posted by ReloadDocumentLater: the pages it named are read again.
    static constexpr os::UINT kReloadDocumentsMessage = 0x1501;
    static constexpr int kTabHeight = 35;
    static constexpr int kRulerSize = 20;
    static constexpr int kCanvasTop = kTabHeight + kRulerSize;
    static constexpr int kMinZoom = 20;
    static constexpr int kMaxZoom = 400;
    static constexpr int kPaletteWidth = 60;
    static constexpr int kPaletteHeight = 540;

    using ViewVisitor = std::function<bool(CPageView* view, bool isActive)>;

    CMainView();
    ~CMainView() override;

    bool Create(os::CWnd* parent, const os::RECT& rect);
    void MoveTo(int x, int y, int cx, int cy);
    // The bottom tool bar that shows the zoom.
    void SetToolBar(os::HWND toolBar) { toolBar_ = toolBar; }

    // Opens the page whose file path the record names (its name may give
    // the tab title); a page already open is shown instead.
    void OpenDocument(std::unique_ptr<CPageData> page, bool silent);
    // True when the page is open; its tab is then selected. Unless
    // skipActiveTest, the active page itself counts as open as it stands.
    bool ActivateIfOpen(const CPageData& page, bool skipActiveTest);
    // Both go through the tab strip's closing notice and honour Cancel.
    void CloseActiveDocument();
    void CloseDocumentByPath(const std::wstring& path);
    // Closes everything without a question.
    void CloseAllDocuments();
    // Once the command at hand is done, the open page of this file drops
    // its edits (and its recovery copy) and is opened again from its file.
    void ReloadDocumentLater(const std::wstring& path);
    // For a new project: the unsaved-page question first (once), then
    // CloseAllDocuments; false, with nothing closed, on Cancel.
    bool ConfirmCloseAllDocuments();

    CPageView* GetActivePageView() const;
    CWorkView* GetActiveCanvas() const { return active_; }
    void ForEachView(const ViewVisitor& visit) const;
    bool HasModifiedDocuments() const;
    // Writes every modified page to its recovery copy beside its file.
    void WriteRecoveryCopies();
    void InvalidateFrame();
    // Keys go to the active page's canvas, if a page is open.
    void FocusActivePage();
    void ShowToolsPalette(bool show);
    void SetRulerOffset(int which, int offset);
    void RefreshRulers();

    // Records the tabs (strip order) and the active one in the project and
    // saves it, while the settings remember open pages.
    void SaveOpenDocumentList();
    // Creates a canvas for each remembered page whose file exists.
    void PrepareDocuments(const std::vector<std::wstring>& names);
    // Attaches the remembered pages to the prepared canvases and shows the
    // remembered active page; the rest of the prepared canvases go.
    void ReopenDocuments();
    void DestroyDiscardedCanvases();

    CUITabTitles& Tabs() { return tabs_; }
    CUIMeasurementView& HorizontalRuler() { return hRuler_; }
    CUIMeasurementView& VerticalRuler() { return vRuler_; }
    CUITools& ToolsPalette() { return tools_; }
    int PreparedCount() const { return int(prepared_.size()); }
    int DiscardedCount() const { return int(discarded_.size()); }

    bool PreTranslateMessage(os::MSG* msg) override;
    int OnHubNotice(HubAction action, HubArgument& argument) override;
    os::HWND HubWindow() const override { return m_hWnd; }

protected:
    void OnSize(int width, int height) override;
    void OnTimer(os::UINT_PTR id) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    std::unique_ptr<CWorkView> CreateCanvas(const os::RECT& rect);
    os::RECT CanvasRect() const;
    // Opens the page in the canvas and shows it in a tab of its own. A page
    // that fails to load is told and leaves nothing behind.
    void AttachDocument(std::unique_ptr<CWorkView> canvas, std::unique_ptr<CPageData> page, bool silent);
    // The page file read into the canvas and shown; true when the user took
    // its recovery copy.
    bool LoadIntoCanvas(CWorkView& canvas, const std::wstring& pageFile);
    // A recovery copy beside the page file is offered, unless the designer
    // that wrote it still runs: true when the user takes it (the loader
    // then reads it); a refused copy is deleted.
    bool OfferRecoveryCopy(const std::wstring& pageFile, CPageLoader& loader);
    void ReloadDocuments();
    void Relayout();
    void Activate(CWorkView* canvas);
    void DestroyCanvas(std::unique_ptr<CWorkView> canvas);
    int KeyOf(const CWorkView* canvas) const;
    // Closes a tab through the strip, unless the unsaved-page question
    // keeps it.
    void RequestClose(int index);
    // On OK the changes are let go, and with them the recovery copy.
    bool AskToClose(CWorkView& canvas) const;

    void OnTabNotify(os::WPARAM what, CUITabTitles::Tab* tab);
    void OnTabClosing(CUITabTitles::Tab& tab);
    void OnActiveTabChanged(CUITabTitles::Tab* tab);
    void AfterTabChange();
    void OnSetTitle(const CWorkView* canvas, const std::wstring& title);
    os::LRESULT OnZoom(int percent);
    void DiscardPreparedCanvases();

    CUITools tools_;
    CUIMeasurementView hRuler_;
    CUIMeasurementView vRuler_;
    CUITabTitles tabs_;
    std::map<int, std::unique_ptr<CWorkView>> views_;
    CRecoveryCopies recoveryCopies_;
    CWorkView* active_ = nullptr;
    os::SIZE size_;
    os::RECT placeRect_;
    std::vector<std::unique_ptr<CWorkView>> prepared_;
    std::vector<std::wstring> reloads_;
    std::vector<std::unique_ptr<CWorkView>> discarded_;
    os::HWND toolBar_ = nullptr;
    int nextKey_ = 1;
    // Set while a close already asked the unsaved-page question.
    bool closeConfirmed_ = false;
};
