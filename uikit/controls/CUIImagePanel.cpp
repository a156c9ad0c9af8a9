/*
 * Stretches the control's picture, or a default one, into the padded client area without keeping
 * its proportions, and draws a border around it.
 */
#include "uikit/controls/CUIImagePanel.h"

#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"

CUIImagePanel::CUIImagePanel()
{
    padding_ = {2, 2, 2, 2};
}

CUIImagePanel::~CUIImagePanel() = default;

bool CUIImagePanel::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUIImagePanel");
    borderPen_ = CreatePen(borderColour_, 1);
    defaultPicture_ = UIToolkit().GetResourceManager().GetPng(kDefaultPictureId);
    return created;
}

void CUIImagePanel::Draw(gfx::Graphics* g)
{
    const gfx::Bitmap* picture = iconSheet_ ? iconSheet_ : defaultPicture_;
    // With neither picture available the border is left out as well.
    if (!picture)
        return;
    const int width = clientSize_.cx;
    const int height = clientSize_.cy;
    // At a client width of 100 the picture spans 2 to 97 and the border runs at 0 and 99, so they
    // do not touch.
    g->DrawImage(*picture, gfx::RectF{float(padding_.left), float(padding_.top),
                                      float(width - padding_.left - padding_.right - 1),
                                      float(height - padding_.top - padding_.bottom - 1)});
    g->DrawRectangle(*borderPen_, 0, 0, float(width - 1), float(height - 1));
}
