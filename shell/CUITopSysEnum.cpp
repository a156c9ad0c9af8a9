#include "shell/CUITopSysEnum.h"

CUITopSysEnum::CUITopSysEnum() = default;

CUITopSysEnum::~CUITopSysEnum() = default;

bool CUITopSysEnum::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    return CUControls::Create(parent, rect, id, L"CUITopSysEnum");
}
