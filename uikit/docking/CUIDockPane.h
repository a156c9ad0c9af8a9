#pragma once
// The base of every docked pane of the main window: caption with title,
// collapse arrow and caption menu; the states expanded, collapsed and
// floating and the moves between them; the remembered sizes and the pane's
// record in the layout store; its edge resizer and the tab order of its
// edit boxes. Subclasses create and lay out the content.
#include "uikit/base/CUControls.h"
#include "uikit/controls/CUIDropOption.h"
#include "uikit/docking/CUIPaneSizer.h"

#include <memory>
#include <optional>
#include <vector>

class CUIBerth;
class CUIDrop;
class CUIFloating;

class CUIDockPane : public CUControls {
public:
    enum State : int { kExpanded = 0, kCollapsed = 1, kFloating = 3 };
    enum MenuValue : int { kMenuHide = 0, kMenuShow = 1, kMenuFloat = 2, kMenuDock = 3, kMenuClose = 4 };
    static constexpr int kCaptionHeight = 35;
    static constexpr int kMenuIconRow = 260;

    CUIDockPane();
    ~CUIDockPane() override;

    void LoadLayout(const std::wstring& paneName);
    void AttachToBerth(CUIBerth* berth, os::UINT id, const std::wstring& className, bool existing);
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id, const std::wstring& className);
    void SetDockHost(os::CWnd* host) { dockHost_ = host; }
    os::CWnd* GetDockHost() const { return dockHost_; }
    int GetState() const { return state_; }
    bool IsClosed() const { return closed_ != 0; }
    void GetFloatingSize(os::SIZE* out);
    void Float(os::UINT id);
    void FloatPane();
    void Dock();
    void Close();
    void Reopen();
    void SaveLayout() override;
    void Draw(gfx::Graphics* g) override;
    void CreateResources() override;
    void OnMouseLeave() override;

    // Set by the bottom berth on all but its last pane.
    void SetRightBorder(bool on) { rightBorder_ = on ? 1 : 0; }
    bool HasRightBorder() const { return rightBorder_ != 0; }
    CUIFloating* GetFloatingWindow() const { return floating_.get(); }
    CUIPaneSizer& Sizer() { return sizer_; }
    const std::wstring& GetPaneName() const { return paneName_; }
    bool IsFloatingCollapsed() const { return floatingCollapsed_ != 0; }
    const std::vector<CUIDropOption>& MenuOptions() const { return menuOptions_; }
    CUIDrop* CaptionMenu() const { return captionMenu_.get(); }
    const os::RECT& CaptionButton() const { return buttonRect_; }
    void AddTabStop(os::CWnd* edit) { tabOrder_.push_back(edit); }

    virtual void CreateContent() {}
    virtual void SetExpanded(bool expand);
    virtual int GetDefaultHeight() { return 300; }
    virtual void ExpandOtherPanes();
    // A docked pane leaves its berth's layout while closed and takes its
    // place again when reopened.
    void FollowClosedInBerth();
    virtual void LayoutContent() {}
    virtual int GetWidth() { return width_; }
    virtual int GetHeight() { return height_; }
    virtual void ResizeWidth(int) {}
    virtual void ResizeHeight(int) {}
    virtual void OnShowChanged(bool) {}
    virtual void GetPreferredSize(os::SIZE* out);
    virtual bool StretchFirst() { return false; }
    virtual void SetResizeEdges(int edges, int live);
    virtual void OnBerthNotify() {}
    // Moves the window; true when its size stayed.
    virtual bool MoveTo(int x, int y, int cx, int cy);

protected:
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    void BuildCaptionMenu();
    void BeginCaptionDrag(os::POINT point);
    void OpenCaptionMenu();
    void CloseCaptionMenu();
    void OnMenuResult(os::WPARAM chosen);
    void OnPaneSized(os::WPARAM live, const os::SIZE& size);
    void MoveFocusAfter(const os::CWnd* edit);
    void ToggleFloatingCollapse();
    void NotifyLayoutChanged();
    void CreateFloatingWindow();

    os::RECT buttonRect_;
    int buttonHovered_ = 0;
    std::vector<CUIDropOption> menuOptions_;
    std::unique_ptr<CUIDrop> captionMenu_;
    std::unique_ptr<CUIFloating> floating_;
    std::unique_ptr<gfx::SolidBrush> bandBrush_;
    std::unique_ptr<gfx::Pen> linePen_;
    std::unique_ptr<gfx::SolidBrush> arrowBrush_;
    std::unique_ptr<gfx::SolidBrush> arrowHoverBrush_;
    std::unique_ptr<gfx::SolidBrush> buttonHoverBrush_;
    std::unique_ptr<gfx::Pen> borderPen_;
    int rightBorder_ = 0;
    std::optional<os::SIZE> floatingSize_;
    os::RECT floatingRect_;
    int closed_ = 0;
    int floatingCollapsed_ = 0;
    int heightBeforeCollapse_ = 0;
    std::vector<os::CWnd*> tabOrder_;
    int captionShown_ = 1;
    int state_ = kExpanded;
    os::CWnd* dockHost_ = nullptr;
    int width_ = 230;
    int height_ = 300;
    std::wstring paneName_;
    CUIPaneSizer sizer_;
    int pressedInPane_ = 0;
};
