/*
 * Shows one number box for length_ and writes the box back to length_ when OK or Enter closes the
 * panel; until then length_ keeps the caller's value.
 */
#include "editors/style/CUElemeSizePanle.h"

#include "editors/style/PanelRows.h"
#include "uikit/base/ToolkitMessages.h"

namespace {

const wchar_t kValueCaption[] = L"值：";
constexpr int kCaptionGap = 10;
constexpr int kCaptionWidth = 50;
constexpr os::WPARAM kEnterPressed = 1;

}

void CUElemeSizePanle::CreateContent()
{
    value_.SetLabel(kValueCaption, kCaptionGap, CUIEdit::kLabelLeft, kCaptionWidth, 1, CUIEdit::kNumber);
    value_.SetBackColor(panelrows::kBack);
    value_.Create(this, panelrows::Row(anchor_.Width(), 0), kValueId);
    value_.SetValue(&length_, L"");
}

void CUElemeSizePanle::OnOK()
{
    // An entry that is negative or not in pixels leaves the length unset instead of keeping the
    // old one.
    length_ = panelrows::ReadPixels(value_);
    EndDialog(os::IDOK);
}

os::LRESULT CUElemeSizePanle::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::EditChanged) {
        if (wParam == kEnterPressed)
            OnOK();
        return 1;
    }
    return CUIPanle::OnUserMessage(message, wParam, lParam);
}
