#pragma once
// The font-family field: a caption, the current face name written in that
// face, and a line under it. A click on the name opens the list of faces;
// a chosen face is shown and reported with ToolkitMsg::FontChosen (wParam
// the catalogue entry).
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIFontTextDrop.h"

#include <memory>

class CUIFontText : public CUControls {
public:
    static constexpr int kNameSize = 12;

    CUIFontText();
    ~CUIFontText() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    // An empty face or "(默认)" is the default face, shown as "(默认)";
    // colour kNoColor keeps the name colour.
    void SetFont(const std::wstring& face, int size, os::COLORREF colour);
    void SetFontName(const std::wstring& face);
    void GetFontName(std::wstring& out) const { out = displayName_; }
    const std::wstring& FaceName() const { return faceName_; }
    int NameSize() const { return nameSize_; }
    void SetUnderlineColors(os::COLORREF normal, os::COLORREF focused);
    void SetDropOption(bool closeOnLeave) { closeOnLeave_ = closeOnLeave; }
    CUIFontTextDrop* OpenList() const { return list_.get(); }
    int NameX() const { return nameX_; }

    void Draw(gfx::Graphics* g) override;

protected:
    void OnPaint() override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    // A quick second click opens the list again.
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override { OnLButtonDown(flags, point); }
    void OnSetFocus(os::HWND losing) override;
    void OnKillFocus(os::HWND gaining) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    int CaptionBoxWidth() const;
    void CloseList();

    std::wstring faceName_;
    std::wstring displayName_;
    std::unique_ptr<gfx::Font> nameFont_;
    int nameSize_ = kNameSize;
    os::SIZE nameSize2D_;
    int nameX_ = 0;
    os::COLORREF underline_ = os::RGB(255, 0, 255);
    os::COLORREF underlineFocused_ = os::RGB(57, 57, 57);
    std::unique_ptr<gfx::Pen> underlinePen_;
    std::unique_ptr<gfx::Pen> underlineFocusedPen_;
    bool closeOnLeave_ = true;
    bool focused_ = false;
    std::unique_ptr<CUIFontTextDrop> list_;
};
