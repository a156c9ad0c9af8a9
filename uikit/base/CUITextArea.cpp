/*
 * Wraps a multi-line edit in a drawn border and passes the focus on to it. Create builds the pen,
 * edit and font, so the border colour must be set before it. Typed text lives in the edit; text_
 * holds only what SetText was given, for Create to fill in.
 */
#include "uikit/base/CUITextArea.h"

#include "platform/os/WindowApi.h"

namespace {

constexpr int kDefaultPitchSwiss = 32;

}

bool CUITextArea::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUITextArea");
    borderPen_ = CreatePen(borderColour_, 1);
    const os::RECT client = GetClientRect();
    // In a 200 x 100 client area without padding the edit spans 1,1 to 199,99, leaving one pixel
    // all round for the border.
    edit_.Create(os::WS_CHILD | os::WS_VISIBLE | os::WS_TABSTOP | os::ES_MULTILINE | os::ES_WANTRETURN,
                 {padding_.left + 1, padding_.top + 1, client.Width() - 1, client.Height() - 1}, this, kEditId);
    edit_.SetText(text_);
    font_ = gfx::CreateFont(kFontHeight, 0, 0, 0, 400, false, false, false, 0, 0, 0, 0, kDefaultPitchSwiss, DefaultFace());
    edit_.SetFont(font_.get());
    // An edit 98 high and a font height of 18 give 98 / 16.5 = 5.9, so 5 lines.
    visibleLines_ = int(float(edit_.GetClientRect().Height()) / (float(font_->GetTextMetrics().height) - 1.5f));
    UpdateScrollBar();
    return created;
}

void CUITextArea::GetText(std::wstring& out) const
{
    out = edit_.GetText();
}

void CUITextArea::SetText(const std::wstring& text)
{
    text_ = text;
    if (edit_.GetSafeHwnd())
        edit_.SetText(text);
}

void CUITextArea::UpdateScrollBar()
{
    os::ShowScrollBar(edit_.GetSafeHwnd(), os::SB_VERT, edit_.LineCount() > visibleLines_);
}

bool CUITextArea::PreTranslateMessage(os::MSG* msg)
{
    if (msg->message == os::WM_KEYDOWN && msg->wParam == os::WPARAM(os::VK_RETURN) && msg->hwnd == edit_.GetSafeHwnd()) {
        const std::size_t at = edit_.SelEnd();
        std::wstring text = edit_.GetText();
        text.insert(at, L"\r\n");
        edit_.SetText(text);
        // SetText replaces everything, so the caret is put back behind the two inserted
        // characters: a break at 2 in "abcd" leaves it at 4.
        edit_.SetSel(at + 2, at + 2);
        UpdateScrollBar();
        return true;
    }
    return CUControls::PreTranslateMessage(msg);
}

void CUITextArea::Draw(gfx::Graphics* g)
{
    if (borderPen_)
        g->DrawRectangle(*borderPen_, 0, 0, float(clientSize_.cx - 1), float(clientSize_.cy - 1));
}

void CUITextArea::OnSetFocus(os::HWND)
{
    DefaultHandling();
    edit_.SetFocus();
}
