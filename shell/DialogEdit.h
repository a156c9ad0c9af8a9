#pragma once
// The labelled edit the shell's dialogs lay out: label on the left, the
// theme's border around the field only.
#include "uikit/controls/CUIEdit.h"

#include <memory>

// The edit is held in the slot before its window is made, so messages sent
// while it is created find it.
void MakeDialogEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
                    os::UINT id, int editType = CUIEdit::kText);
