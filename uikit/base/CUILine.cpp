/*
 * Creates the separator window, then sets its back colour and records its client size.
 */
#include "uikit/base/CUILine.h"

bool CUILine::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id, os::COLORREF colour)
{
    bool created = CUControls::Create(parent, rect, id, L"CUILine");
    SetBackColor(colour);
    clientSize_ = {rect.Width(), rect.Height()};
    return created;
}
