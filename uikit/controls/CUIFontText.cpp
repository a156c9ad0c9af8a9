/*
 * Draws a font-name field and runs the popup list from which a face is picked. A press on the name
 * creates the list, which answers with PopupDone; the field then adopts the chosen face, destroys
 * the list and tells its parent. faceName_ is the face really used, while displayName_ is what is
 * written and may be the default label. The name's left edge depends on the caption width and is
 * worked out both for drawing and for hit testing.
 */
#include "uikit/controls/CUIFontText.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

namespace {

constexpr wchar_t kDefaultName[] = L"(默认)";

}

CUIFontText::CUIFontText()
{
    nameFont_ = std::make_unique<gfx::Font>(L"", float(kNameSize));
}

CUIFontText::~CUIFontText() = default;

bool CUIFontText::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUIFontText");
    underlinePen_ = CreatePen(underline_, 1);
    underlineFocusedPen_ = CreatePen(underlineFocused_, 1);
    return created;
}

// Only stores the colours. The pens are made from them in Create, so call this before it.
void CUIFontText::SetUnderlineColors(os::COLORREF normal, os::COLORREF focused)
{
    underline_ = normal;
    underlineFocused_ = focused;
}

void CUIFontText::SetFont(const std::wstring& face, int size, os::COLORREF colour)
{
    if (face.empty() || face == kDefaultName) {
        faceName_ = UIToolkit().GetResourceManager().DefaultFace();
        displayName_ = kDefaultName;
    } else {
        faceName_ = face;
        displayName_ = face;
    }
    nameSize_ = size;
    nameFont_ = std::make_unique<gfx::Font>(faceName_, float(size));
    // Draw places the name by this measured size, so it must be taken again whenever face, size or
    // text changes.
    UIToolkit().MeasureText(m_hWnd, displayName_, faceName_, size, &nameSize2D_, true, false);
    // The caption is drawn with the same brush, so a new colour applies to it as well as to the
    // name.
    if (colour != kNoColor)
        textBrush_ = CreateSolidBrush(colour);
}

void CUIFontText::SetFontName(const std::wstring& face)
{
    SetFont(face, kNameSize, kNoColor);
    Invalidate(false);
}

// A positive captionWidth_ fixes the column, so names can line up across fields; otherwise the
// measured caption decides.
int CUIFontText::CaptionBoxWidth() const
{
    return captionWidth_ > 0 ? captionWidth_ : textSize_.cx;
}

void CUIFontText::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        PaintBuffered(dc, clientSize_.cx, clientSize_.cy, os::RGB(255, 255, 255));
    }
    os::EndPaint(m_hWnd, &ps);
}

// Caption and name are both placed up from the bottom padding, so texts of different heights end
// on the same level. The name starts after the caption box and the gap: padding 5, box 60 and gap
// 10 put it at 75, and the underline starts there too. The disabled look takes precedence over the
// focused one.
void CUIFontText::Draw(gfx::Graphics* g)
{
    const int width = clientSize_.cx;
    const int height = clientSize_.cy;
    const bool enabled = IsEnabled();
    if (!text_.empty()) {
        const gfx::Font caption(textFont_.face, textFont_.size, textFont_.style);
        gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
        if (!captionAlignLeft_)
            format.SetAlignment(gfx::StringAlignment::Far);
        const gfx::SolidBrush* brush = enabled ? textBrush_.get() : disabledTextBrush_.get();
        if (brush)
            g->DrawString(text_, caption,
                          {float(padding_.left), float(height - textSize_.cy - padding_.bottom), float(CaptionBoxWidth()),
                           float(textSize_.cy)},
                          format, *brush);
    }
    nameX_ = padding_.left + CaptionBoxWidth() + gap_;
    const gfx::SolidBrush* nameBrush = enabled ? textBrush_.get() : disabledTextBrush_.get();
    if (nameBrush && nameFont_)
        g->DrawString(displayName_, *nameFont_,
                      {float(nameX_), float(height - nameSize2D_.cy - padding_.bottom), float(nameSize2D_.cx),
                       float(nameSize2D_.cy)},
                      gfx::StringFormat::GenericTypographic(), *nameBrush);
    const gfx::Pen* pen = !enabled ? disabledLinePen_.get() : focused_ ? underlineFocusedPen_.get() : underlinePen_.get();
    if (pen)
        g->DrawLine(*pen, float(nameX_), float(height - 1), float(width - padding_.right), float(height - 1));
}

void CUIFontText::CloseList()
{
    // list_ is emptied before the popup is destroyed, so a PopupDone sent during the destruction
    // finds no list to destroy again.
    std::unique_ptr<CUIFontTextDrop> list = std::move(list_);
    list.reset();
}

void CUIFontText::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    // Worked out again here because a press may come before the first Draw.
    nameX_ = padding_.left + CaptionBoxWidth() + gap_;
    if (point.x < nameX_)
        return;
    SetFocus();
    CloseList();
    CUIResourceManager& resources = UIToolkit().GetResourceManager();
    list_ = std::make_unique<CUIFontTextDrop>();
    list_->SetCloseOnLeave(closeOnLeave_);
    // The list keeps this pointer and does not copy the entries, so the catalogue must outlive it.
    list_->SetFontList(&resources.Catalog());
    const os::SIZE strip = resources.StripSize();
    list_->Show(this, strip.cx, strip.cy, nameX_, clientSize_.cy);
}

void CUIFontText::OnSetFocus(os::HWND)
{
    focused_ = true;
    Invalidate(false);
}

void CUIFontText::OnKillFocus(os::HWND)
{
    focused_ = false;
    Invalidate(false);
}

os::LRESULT CUIFontText::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message != ToolkitMsg::PopupDone)
        return CUControls::OnUserMessage(message, wParam, lParam);
    // The entry belongs to the catalogue and not to the list, so it stays usable after CloseList.
    // It must still be fetched first, while list_ exists. Any other wParam, or no chosen entry,
    // just closes the list.
    const CUIFontTextDrop::Entry* chosen = wParam == 1 && list_ ? list_->GetChosenFont() : nullptr;
    if (chosen) {
        SetFocus();
        SetFont(chosen->face, kNameSize, kNoColor);
    }
    CloseList();
    Invalidate(false);
    // Sent last, so the parent finds the new face in place and the list gone.
    if (chosen)
        os::SendMessage(parentHwnd_, ToolkitMsg::FontChosen, reinterpret_cast<os::WPARAM>(chosen),
                        reinterpret_cast<os::LPARAM>(this));
    return 1;
}
