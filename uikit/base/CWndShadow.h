#pragma once
// The drop shadow of a window (its owner): a click-through layered popup
// that frames the owner 10 pixels beyond its edges, transparent inside,
// painted from the shadow picture. It follows the owner through a hook on
// the owner's window procedure, which also tells the owner that it moved
// (ToolkitMsg::ShadowOwnerMoved) and hides the shadow when the owner is
// hidden. The hook removes itself when the owner's window ends.
#include "platform/gfx/Bitmap.h"
#include "platform/os/WinTypes.h"
#include "uikit/base/ToolkitMessages.h"

class CShadowPicture;

class CWndShadow {
public:
    static constexpr os::UINT kPictureId = 131;
    static constexpr int kExtent = 10;
    // Style 1 shades all four sides; style 2 the right and bottom ones and
    // draws a one-pixel outline round the owner.
    static constexpr int kAllSides = 1;
    static constexpr int kRightAndBottom = 2;

    CWndShadow() = default;
    ~CWndShadow();
    CWndShadow(const CWndShadow&) = delete;
    CWndShadow& operator=(const CWndShadow&) = delete;

    void SetStyle(int style) { style_ = style; }
    void Create(os::HWND owner, bool show);
    void Show(bool show);
    // Renders again after the owner changed size.
    void Update();
    os::HWND GetHwnd() const { return shadow_; }

    // Draws the shadow frame for an owner of (W - extents) x (H - extents)
    // from the picture into target (W x H, transparent).
    static void DrawFrame(gfx::Bitmap& target, const CShadowPicture& picture, int style, int leftExtent,
                          int topExtent, int thickness);
    // The picture every shadow draws from, read on the first call (from any
    // thread); null when it cannot be read.
    static const CShadowPicture* SharedPicture();

private:
    static os::LRESULT HookProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam);
    void Render();

    os::HWND shadow_ = nullptr;
    int leftExtent_ = 0;
    int topExtent_ = 0;
    int thickness_ = 0;
    int style_ = kAllSides;
    os::HWND owner_ = nullptr;
    const CShadowPicture* picture_ = nullptr;
    bool visible_ = false;
};
