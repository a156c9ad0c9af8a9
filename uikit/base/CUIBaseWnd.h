#pragma once
// The second base of every owner-drawn window: enable flag, hover tracking,
// cursor kind, sprite icon, client size and the grey objects of the disabled
// look, and the operations through which the toolkit talks to the window.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/os/WinTypes.h"

#include <memory>
#include <string>

class CColorRGBA;

// Cursor kinds of SetCursorKind.
enum CursorKind : int {
    kCursorArrow = 0,
    kCursorCross = 1,
    kCursorGrab = 2,
    kCursorSplitHorizontal = 3,
    kCursorSplitVertical = 4,
    kCursorSizeNWSE = 5,
    kCursorSizeWE = 6,
    kCursorSizeNESW = 7,
    kCursorSizeNS = 8,
    kCursorSizeAll = 9,
    kCursorNo = 11,
    kCursorCrossHair = 12,
    kCursorNoEntry = 13,
    kCursorHand = 14,
    kCursorNotApplied = 100,
};

// A COLORREF of all bits set: no colour, so no brush or pen.
constexpr os::COLORREF kNoColor = 0xFFFFFFFF;

class CUIBaseWnd {
public:
    static constexpr os::COLORREF kDisabledText = os::RGB(164, 164, 164);
    static constexpr os::COLORREF kDisabledBack = os::RGB(231, 232, 236);

    CUIBaseWnd() = default;
    virtual ~CUIBaseWnd();
    CUIBaseWnd(const CUIBaseWnd&) = delete;
    CUIBaseWnd& operator=(const CUIBaseWnd&) = delete;

    // Applies the cursor that fits the client point. Base: the arrow.
    virtual void UpdateCursor(int x, int y);
    virtual void CreateResources() {}
    virtual void OnMouseLeave() {}
    virtual void Draw(gfx::Graphics* g) {}
    // Writes the window's layout to the layout store.
    virtual void SaveLayout() {}
    // An unchanged value does nothing; otherwise the flag is stored and the
    // window, when it exists, repainted (on redraw) and enabled or disabled.
    virtual void Enable(bool enable, bool redraw);

    void CreateGdiObjects();
    // Every mouse move: arms hover and leave tracking once, re-applies the
    // cursor when a refresh is pending.
    void TrackMouse(int x, int y);
    // Stores the kind; a kind of the table also becomes the current cursor
    // and the cursor of the window's class. The same kind without force does nothing.
    void SetCursorKind(int kind, bool force);
    int GetCursorKind() const { return cursorKind_; }

    // The window class every toolkit window registers: the default window
    // procedure, double clicks, a white background, no cursor. Registers it
    // unless the name exists; false only when the registration fails.
    static bool RegisterWndClass(const std::wstring& className);
    static bool IsKeyDown(int virtualKey);
    // "^-?\d+$" within the 32-bit range; *ok tells whether it matched.
    static int ParseInt(const std::wstring& text, bool* ok);

    void SetIcon(const gfx::Bitmap* sheet, int width, int height, int row);
    void SetSheetIcon(int width, int height, int row);
    void SetSheetIcon20(int row) { SetSheetIcon(20, 20, row); }

    // Null for kNoColor.
    static std::unique_ptr<gfx::SolidBrush> CreateSolidBrush(os::COLORREF colour);
    static std::unique_ptr<gfx::Pen> CreatePen(os::COLORREF colour, float width);
    // Null for a colour that is not set.
    static std::unique_ptr<gfx::Pen> CreatePenRGBA(const CColorRGBA& colour, float width);

    void SetCaptionWidth(int width, int alignLeft);
    os::SIZE GetClientSize() const { return clientSize_; }
    bool IsEnabled() const { return enabled_ != 0; }
    bool IsHovered() const { return hovered_ != 0; }
    bool IsLayoutDirty() const { return layoutDirty_ != 0; }
    void SetLayoutDirty() { layoutDirty_ = 1; }

protected:
    int trackingArmed_ = 0;
    int cursorRefreshPending_ = 1;
    int layoutDirty_ = 1;
    int hovered_ = 0;
    os::HWND baseHwnd_ = nullptr;
    int enabled_ = 1;
    int iconRow_ = 0;
    const gfx::Bitmap* iconSheet_ = nullptr;
    os::SIZE iconSize_;
    std::unique_ptr<gfx::SolidBrush> disabledTextBrush_;
    std::unique_ptr<gfx::SolidBrush> disabledBackBrush_;
    std::unique_ptr<gfx::Pen> disabledLinePen_;
    int captionWidth_ = 0;
    int captionAlignLeft_ = 1;
    os::HWND subclassKey_ = nullptr;
    os::SIZE clientSize_;
    int cursorKind_ = kCursorNotApplied;
};
