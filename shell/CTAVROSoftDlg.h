#pragma once
// The designer's main window, run modally by the application's start-up: the
// tool bar and header across the top, three docking berths, the document
// area between them and, when pinned, the tool column at the left. It shows
// the start page, lays its panels out for every size, keeps Enter and Escape
// from closing it, tells the popups that follow it when it moves and lets
// every close go through one closing check.
#include "platform/os/CDialogEx.h"
#include "platform/os/MinMaxInfo.h"
#include "shell/CMainView.h"
#include "shell/CUIHead.h"
#include "shell/CUIToolBar.h"
#include "uikit/docking/CUIBerth.h"
#include "uikit/docking/CUIMainHost.h"
#include "uikit/docking/CUIMoveSplit.h"
#include "uikit/docking/CUIToolChild.h"

#include <memory>

class CFilePaneLink;
class CLayerPaneLink;
class CPageModulePaneLink;
class CTagModuleSlot;
class CHubFunction;
class CUIFileProperty;
class CUILayer;
class CUIElemeProperty;
class CUIPageModule;
class CUITagModule;

class CTAVROSoftDlg : public os::CDialogEx, public CUIMainHost {
public:
    static constexpr os::UINT kTemplateId = 46;
    // The application icon, shown for the minimised desktop window.
    static constexpr int kToolBarHeight = 30;
    static constexpr int kHeaderBottom = kToolBarHeight + CUIHead::kBarHeight;
    static constexpr int kToolColumnWidth = CUIToolChild::kColumnWidth;
    // What the document area keeps beside the side berths, and above the
    // bottom berth together with the bars.
    static constexpr int kMinDocumentWidth = 400;
    static constexpr int kMinDocumentHeight = 385;
    static constexpr int kBottomLimitMargin = 355;
    static constexpr os::UINT kLeftBerthId = 168721;
    static constexpr os::UINT kRightBerthId = 168722;
    static constexpr os::UINT kBottomBerthId = 168723;
    static constexpr int kMinTrackWidth = 1024;
    static constexpr int kMinTrackHeight = 768;

    CTAVROSoftDlg();
    ~CTAVROSoftDlg() override;

    bool OnInitDialog() override;
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    bool PreTranslateMessage(os::MSG* msg) override;

protected:
    // The main window is no dialog to its user: Tab stays with its panes'
    // fields, each moving on to its pane's next field.
    bool WalksTab() const override { return false; }

public:
    // Title and version; with a project, "name[folder] - " before them.
    void UpdateCaption();
    // Header, tool bar, tool column, berths and document area, hidden.
    void LayoutPanels();
    // The dock panes, made once a project has loaded: each takes its berth,
    // its pane id and its hub slot. Later panes plug in here.
    void CreateDockPanes();
    void CreateLayerPane();
    void CreatePageModulePane();
    void CreateElementPropertyHost();
    // Places berths and document area for the current sizes.
    void ArrangeBerths();
    void ShowPanels(bool show);
    // After a project has loaded: panels shown, caption, floating panes back.
    void ShowProjectPanels();
    // What the start-up does once the start page's project is open: base
    // stylesheet, preview root, panels, the ready flag and its notices.
    void ShowOpenedProject();
    void ReloadAfterProjectSwitch();
    // The pages the project had open come back, made on this window's
    // thread whichever thread switched the project.
    void ReopenRememberedPages();
    // After remembered pages came back: bars and document frame repainted.
    void RepaintAfterReopen();
    // Saves the window layout; asks about unsaved pages; records the open
    // pages. True when the window may close.
    bool CanClose();
    // Asks "确定要退出系统！" and closes unless refused or held by CanClose.
    void ConfirmExit();
    // The session ends (SIGTERM, SIGHUP): what closing does, without a
    // question; modified pages go to their recovery copies, page files stay
    // as they are, and no installer is started.
    void EndSessionWithoutQuestions();
    // The desktop ends the session: every window and loop ends at once,
    // the main window's work done as above. UI thread.
    static void EndSession();

    void SetLeftMargin(int margin) override { toolInset_ = margin; }
    void RelayoutMain() override;
    os::POINT CanvasOrigin() const override;
    void HandToolChoice(int tool, os::HWND sender) override;
    CUIToolChild* GetToolBox() override { return &toolColumn_; }

    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    int ToolInset() const { return toolInset_; }
    CMainView& GetMainView() { return mainView_; }
    CUIHead& GetHead() { return head_; }
    CUIToolBar& GetToolBar() { return toolBar_; }
    CUIBerth& LeftBerth() { return leftBerth_; }
    CUIBerth& RightBerth() { return rightBerth_; }
    CUIBerth& BottomBerth() { return bottomBerth_; }
    CUIMoveSplit* GetSplitter() const { return splitter_.get(); }
    // Null until a project has loaded.
    CUIFileProperty* GetFileProperty() const { return fileProperty_.get(); }
    CUILayer* GetLayer() const { return layer_.get(); }
    CUIPageModule* GetPageModule() const { return pageModule_.get(); }
    CUITagModule* GetTagModule() const { return tagModule_.get(); }
    CUIElemeProperty* GetElemeProperty() const { return elemeProperty_.get(); }

private:
    void OnSize(int cx, int cy);
    void OnGetMinMaxInfo(os::MINMAXINFO* info) const;
    void OnMoved();
    void OnNcLButtonDown();
    os::LRESULT OnSysCommand(os::WPARAM command, os::LPARAM lParam);
    void SetUpBerth(CUIBerth& berth, os::UINT id, const wchar_t* name, const os::RECT& rect);
    // The tool bar and the tool box take their hub slots and pane ids.
    void ConnectToolWindows();
    void OnBerthSplitter(bool show, int side, CUIBerthDragBar* out);
    void OnBerthResized(CUIBerth& berth);
    void GetBerthLimit(int side, os::SIZE* out) const;
    int BerthWidth(const CUIBerth& berth) const;
    int BerthHeight(const CUIBerth& berth) const;
    void RunPendingInstaller();
    void StartFontCatalogWhenShown();
    void ReadPluginListOnce();

    CUIToolBar toolBar_;
    CUIHead head_;
    CUIBerth leftBerth_;
    CUIBerth rightBerth_;
    CUIBerth bottomBerth_;
    CMainView mainView_;
    CUIToolChild toolColumn_;
    std::unique_ptr<CUIMoveSplit> splitter_;
    std::unique_ptr<CUIFileProperty> fileProperty_;
    std::unique_ptr<CFilePaneLink> fileLink_;
    std::unique_ptr<CUILayer> layer_;
    std::unique_ptr<CLayerPaneLink> layerLink_;
    std::unique_ptr<CUIPageModule> pageModule_;
    std::unique_ptr<CPageModulePaneLink> pageModuleLink_;
    std::unique_ptr<CUITagModule> tagModule_;
    std::unique_ptr<CTagModuleSlot> tagModuleSlot_;
    std::unique_ptr<CHubFunction> toolBarSlot_;
    std::unique_ptr<CHubFunction> toolBoxSlot_;
    std::unique_ptr<CUIElemeProperty> elemeProperty_;
    std::unique_ptr<CHubFunction> elemePropertySlot_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int toolInset_ = 0;
    bool pluginListRead_ = false;
};
