/*
 * Builds a labelled edit in the caller's slot, takes its border colours from the application's
 * theme at the time of the call, and then makes its window.
 */
#include "shell/DialogEdit.h"

#include "shell/CTAVROSoftApp.h"
#include "uikit/base/CUITheme.h"

namespace {

constexpr int kLabelGap = 10;
constexpr int kPadding = 2;

}

void MakeDialogEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
                    os::UINT id, int editType)
{
    const CUITheme& theme = TheApp().GetTheme();
    // The slot owns the edit; one it held before is destroyed by this assignment.
    slot = std::make_unique<CUIEdit>();
    CUIEdit* edit = slot.get();
    edit->SetLabel(label, kLabelGap, CUIEdit::kLabelLeft);
    edit->SetPadding(kPadding, kPadding, kPadding, kPadding);
    edit->SetLineBorders(theme.editBorder, theme.editBorderFocused);
    edit->SetBorderAroundLabel(false);
    edit->Create(parent, rect, id, editType);
}
