/*
 * Shows text_ in a multi-line area that takes the focus, and copies the edited text back into
 * text_ only on OK, before the base class closes the dialog.
 */
#include "editors/dialogs/CUIDialogText.h"

namespace {

const wchar_t kTitle[] = L"文本";

}

CUIDialogText::CUIDialogText(std::wstring text) : text_(std::move(text)) {}

bool CUIDialogText::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    area_.SetText(text_);
    area_.Create(this, {0, kCaptionHeight, Width(), Height() - kButtonBarHeight}, kAreaId);
    area_.Edit().SetFocus();
    return result;
}

void CUIDialogText::OnOK()
{
    area_.GetText(text_);
    CUIDialogShadow::OnOK();
}
