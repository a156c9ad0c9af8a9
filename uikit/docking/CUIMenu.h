#pragma once
// The owner-drawn popup menu every context and drop-down menu is built on.
// It executes nothing itself: before it shows, it asks each item's target
// for the item's state (SendMessage of WM_USER + the query offset, lParam a
// CUIMenuItemState to fill); a click posts WM_USER + the execute offset
// with the item id to the target. Closing is left to the close callback,
// which may destroy and delete the menu from inside its own handler.
#include "uikit/base/CUIWndShadow.h"
#include "uikit/docking/CUIMenuItem.h"

#include "platform/gfx/Font.h"

#include <functional>
#include <memory>
#include <vector>

class CUIMenu : public CUIWndShadow {
public:
    using CloseCallback = std::function<void(os::CWnd* owner)>;

    static constexpr int kIconSize = 20;
    static constexpr int kFontSize = 13;
    static constexpr int kExtraWidth = 120;
    static constexpr os::COLORREF kBack = os::RGB(231, 232, 236);
    static constexpr os::COLORREF kHighlight = os::RGB(57, 57, 57);
    static constexpr os::COLORREF kSeparator = os::RGB(204, 206, 219);
    // The check mark's row on the shared icon sheet.
    static constexpr int kCheckMarkRow = 60;

    CUIMenu();
    ~CUIMenu() override;

    void SetCloseCallback(CloseCallback callback) { closeCallback_ = std::move(callback); }
    // The receiver of items without their own target.
    void SetDefaultTarget(os::HWND target) { defaultTarget_ = target; }

    CUIMenuItem* AddItem(int id, const std::wstring& text, int queryOffset, int executeOffset, os::HWND target,
                         int icon, int hoverIcon);
    CUIMenuItem* AddSubItem(CUIMenuItem* parent, int id, const std::wstring& text, int queryOffset,
                            int executeOffset, os::HWND target, int icon, int hoverIcon);
    void AddSeparator();
    // Shows the menu with its top-left corner at the screen point.
    void Show(os::CWnd* owner, int x, int y);

    int TotalHeight() const { return totalHeight_; }
    int HighlightedIndex() const { return highlighted_; }
    const CUIMenu* OpenSubMenu() const { return subMenu_.get(); }
    const std::vector<CUIMenuItem*>& Items() const { return items_; }

    void Draw(gfx::Graphics* g) override;
    void OnMouseLeave() override;
    void DescribeItems(os::ItemSink& sink) const override;

protected:
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnKillFocus(os::HWND gaining) override;
    void OnSetFocus(os::HWND losing) override {}
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;

private:
    CUIMenuItem* NewItem(int id, const std::wstring& text, int queryOffset, int executeOffset, os::HWND target,
                         int icon, int hoverIcon);
    // Raises the widths and height (of the menu, or of the parent item).
    void Measure(const CUIMenuItem& item, int* widestLabel, int* widestShortcut, int* height);
    os::HWND Receiver(const CUIMenuItem& item) const { return item.target ? item.target : defaultTarget_; }
    void QueryStates();
    int RowHeight() const;
    void DrawRow(gfx::Graphics* g, CUIMenuItem& item, int index, int y, int rowHeight);
    void OpenSubMenuFor(CUIMenuItem& item);
    bool IsValidIndex(int index) const { return index >= 0 && index < int(items_.size()); }

    int widestLabel_ = 0;
    int widestShortcut_ = 0;
    int closeOnFocusLoss_ = 1;
    os::CWnd* owner_ = nullptr;
    // The top-level menu owns its rows; a sub-menu shows its item's rows.
    std::vector<std::unique_ptr<CUIMenuItem>> ownedItems_;
    std::vector<CUIMenuItem*> items_;
    int clientWidth_ = 0;
    std::unique_ptr<gfx::Font> font_;
    int menuWidth_ = 0;
    int totalHeight_ = 0;
    int textHeight_ = 0;
    int highlighted_ = -1;
    int laidOut_ = 0;
    int executed_ = 0;
    std::unique_ptr<CUIMenu> subMenu_;
    std::unique_ptr<gfx::SolidBrush> highlightBrush_;
    std::unique_ptr<gfx::SolidBrush> highlightTextBrush_;
    std::unique_ptr<gfx::SolidBrush> textBrush_;
    std::unique_ptr<gfx::SolidBrush> disabledBrush_;
    CloseCallback closeCallback_;
    os::HWND defaultTarget_ = nullptr;
    // A sub-menu's parent menu window.
    os::HWND parentMenu_ = nullptr;
};
