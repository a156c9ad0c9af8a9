/*
 * Paints a drop shadow into a separate layered window that follows its owner. Create makes that
 * window, records it in the toolkit's maps and replaces the owner's window procedure with
 * HookProc, which handles moves, hiding and destruction. Render builds a bitmap larger than the
 * owner by the extents, and DrawFrame fills it from corners and edge strips of one shared picture.
 * HookProc does not react to size changes, so the owner has to call Update for those.
 */
#include "uikit/base/CWndShadow.h"

#include "platform/gfx/Graphics.h"
#include "platform/os/Resources.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CPngRowReader.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/base/CShadowPicture.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>
#include <optional>

namespace {

const std::wstring kClassName = L"CWndShadow";
constexpr os::COLORREF kOutline = os::RGB(204, 206, 219);

// Every shadow draws from the same picture, cut into its bands as it is read.
CShadowPicture ReadSharedPicture()
{
    const std::optional<os::ResourceBytes> bytes = os::FindPngResource(int(CWndShadow::kPictureId));
    CPngRowReader rows(bytes ? bytes->data() : nullptr, bytes ? bytes->size() : 0);
    return CShadowPicture(rows);
}

}

const CShadowPicture* CWndShadow::SharedPicture()
{
    // Read once, on the first call. A failed read is kept as well, so later calls return null
    // without trying again.
    static const CShadowPicture picture = ReadSharedPicture();
    return picture.IsValid() ? &picture : nullptr;
}

CWndShadow::~CWndShadow()
{
    // An owned popup is destroyed along with its owner, so the handle may already be dead here.
    if (os::IsWindow(shadow_))
        os::PostMessage(shadow_, os::WM_CLOSE, 0, 0);
}

void CWndShadow::Create(os::HWND owner, bool show)
{
    CUIBaseWnd::RegisterWndClass(kClassName);
    // Layered gives each pixel its own alpha; transparent lets mouse input through to the windows
    // beneath.
    shadow_ = os::CreateWindowEx(os::WS_EX_LAYERED | os::WS_EX_TRANSPARENT, kClassName, L"",
                                 os::WS_POPUP | os::WS_BORDER | os::WS_SYSMENU, 0, 0, 0, 0, owner, 0);
    if (!shadow_)
        return;
    CUIToolkit& app = UIToolkit();
    app.shadows[owner] = shadow_;
    owner_ = owner;
    picture_ = SharedPicture();
    if (picture_)
        leftExtent_ = topExtent_ = thickness_ = kExtent;
    Show(show);
    // Create may run only once for an owner. A second call would get HookProc back as the previous
    // procedure, and it would then call itself without end.
    auto previous = reinterpret_cast<os::WNDPROC>(
        os::SetWindowLongPtr(owner, os::GWLP_WNDPROC, reinterpret_cast<os::LONG_PTR>(&CWndShadow::HookProc)));
    app.shadowSubclassProcs[owner] = previous;
}

void CWndShadow::Show(bool show)
{
    visible_ = show;
    if (!os::IsWindow(shadow_))
        return;
    if (show) {
        // Shown without activation, so the owner keeps the focus. visible_ is already set, which
        // Render requires.
        os::ShowWindow(shadow_, os::SW_SHOWNA);
        Render();
    } else {
        os::ShowWindow(shadow_, os::SW_HIDE);
    }
}

void CWndShadow::Update()
{
    if (owner_)
        Render();
}

void CWndShadow::Render()
{
    // Nothing is drawn while the shadow is hidden; Show(true) renders again and so catches up with
    // sizes missed meanwhile.
    if (!visible_ || !os::IsWindow(shadow_) || !os::IsWindow(owner_))
        return;
    os::RECT owner;
    os::GetWindowRect(owner_, &owner);
    // With all extents at 8, an owner of 300 x 200 gets a frame of 316 x 216.
    const int width = owner.Width() + thickness_ + leftExtent_;
    const int height = owner.Height() + thickness_ + topExtent_;
    if (width <= 0 || height <= 0)
        return;
    gfx::Bitmap frame(width, height);
    // Handed to the window while still drawn into: its pixels are then
    // premultiplied in place and given as they are, not copied once more.
    const gfx::Graphics drawing(frame);
    if (picture_)
        DrawFrame(frame, *picture_, style_, leftExtent_, topExtent_, thickness_);
    os::MoveWindow(shadow_, owner.left, owner.top, owner.Width(), owner.Height(), false);
    const os::POINT at{owner.left - leftExtent_, owner.top - topExtent_};
    const os::SIZE size{width, height};
    const os::POINT origin{0, 0};
    // This call sets the final place and size, including the extents around the owner. The 255
    // adds no fading beyond the alpha of the pixels themselves.
    os::UpdateLayeredWindow(shadow_, &at, &size, frame.SourceSurface(), &origin, 255);
}

void CWndShadow::DrawFrame(gfx::Bitmap& target, const CShadowPicture& picture, int style, int leftExtent,
                           int topExtent, int thickness)
{
    const float w = float(target.Width());
    const float h = float(target.Height());
    const float pw = float(picture.Width());
    const float ph = float(picture.Height());
    const float t = float(thickness);
    // Corner size: a thickness of 8 gives 18 with all sides, otherwise 13.
    const float c = float(style == kAllSides ? thickness + 10 : thickness + 5);
    gfx::Graphics g(target);
    if (style != kAllSides) {
        gfx::Pen outline(gfx::Color::FromColorRef(kOutline), 1);
        // A one-pixel pen covers one pixel more than the width it is given, hence the -1: a frame
        // 316 wide with extents of 8 gives 299, and the line falls on the outermost pixels of a
        // 300-wide owner.
        g.DrawRectangle(outline, float(leftExtent), float(topExtent), w - t - float(leftExtent) - 1,
                        h - t - float(topExtent) - 1);
    }
    auto piece = [&](gfx::RectF dest, gfx::RectF source) {
        // An owner smaller than two corners leaves no length for the edges; such pieces are
        // skipped.
        if (dest.width > 0 && dest.height > 0 && source.width > 0 && source.height > 0)
            picture.Draw(g, dest, source);
    };
    // An edge takes no more of the picture than it has to fill, so it is stretched but not
    // squeezed. With c at 18 and a picture 200 wide the middle is 164: a frame of 316 stretches it
    // to 280, one of 120 copies 84 pixels unscaled.
    const float edgeW = std::min(w - 2 * c, pw - 2 * c);
    const float edgeH = std::min(h - 2 * c, ph - 2 * c);
    if (style == kAllSides) {
        piece({0, 0, c, c}, {0, 0, c, c});
        piece({w - c, 0, c, c}, {pw - c, 0, c, c});
        piece({0, h - c, c, c}, {0, ph - c, c, c});
        piece({c, 0, w - 2 * c, t}, {c, 0, edgeW, t});
        piece({0, c, t, h - 2 * c}, {0, c, t, edgeH});
    }
    // These three pieces are drawn in both styles, so without kAllSides the shadow falls only to
    // the right and below.
    piece({w - c, h - c, c, c}, {pw - c, ph - c, c, c});
    piece({w - t, c, t, h - 2 * c}, {pw - t, c, t, edgeH});
    piece({c, h - t, w - 2 * c, t}, {c, ph - t, edgeW, t});
}

os::LRESULT CWndShadow::HookProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    CUIToolkit& app = UIToolkit();
    auto stored = app.shadowSubclassProcs.find(hwnd);
    // Copied before the branches: WM_NCDESTROY erases the map entry, yet the call at the end still
    // needs the procedure.
    const os::WNDPROC previous = stored != app.shadowSubclassProcs.end() ? stored->second : nullptr;
    if (message == os::WM_MOVE) {
        os::PostMessage(hwnd, ToolkitMsg::ShadowOwnerMoved, 0, 0);
        auto shadow = app.shadows.find(hwnd);
        if (shadow != app.shadows.end()) {
            os::RECT owner;
            os::GetWindowRect(hwnd, &owner);
            // A move leaves the size alone, so the window is only shifted and not rendered again.
            // No CWndShadow object is at hand in this static procedure, hence kExtent instead of
            // the members.
            os::SetWindowPos(shadow->second, nullptr, owner.left - kExtent, owner.top - kExtent, 0, 0,
                             os::SWP_NOSIZE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
        }
    } else if (message == os::WM_SHOWWINDOW && wParam == 0) {
        // A hidden owner takes its shadow with it, however it was hidden;
        // showing it again is the owner's choice (some show without one).
        auto shadow = app.shadows.find(hwnd);
        // Only the window is hidden; the visible_ flag of the CWndShadow object stays as it was.
        if (shadow != app.shadows.end())
            os::ShowWindow(shadow->second, os::SW_HIDE);
    } else if (message == os::WM_NCDESTROY) {
        // The owner's window ends: put its own procedure back and forget it.
        os::SetWindowLongPtr(hwnd, os::GWLP_WNDPROC, reinterpret_cast<os::LONG_PTR>(previous));
        app.shadowSubclassProcs.erase(hwnd);
        app.shadows.erase(hwnd);
    }
    // With no stored procedure the default one answers.
    return os::CallWindowProc(previous, hwnd, message, wParam, lParam);
}
