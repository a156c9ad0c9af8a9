#include "canvas/CBView.h"

void CBView::SetTitle(const std::wstring& title)
{
    title_ = title;
    modified = title.find(L'*') != std::wstring::npos ? 1 : 0;
}
