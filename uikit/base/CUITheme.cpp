/*
 * Fetches the theme's images from the shared PNG cache, which owns them, so callers must not
 * delete the pointers.
 */
#include "uikit/base/CUITheme.h"

#include "platform/os/CodePage.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"

#include <stdexcept>

const gfx::Bitmap* CUITheme::GetIconSheet() const
{
    return UIToolkit().GetResourceManager().GetPng(kIconSheetId);
}

// Either both images are delivered or it throws; GetIconSheet instead returns null on failure.
void CUITheme::GetUserHeadImages(const gfx::Bitmap** border, const gfx::Bitmap** icon) const
{
    CUIResourceManager& resources = UIToolkit().GetResourceManager();
    *border = resources.GetPng(kUserHeadBorderId);
    if (!*border)
        throw std::runtime_error(os::ToUtf8(L"无法加载图片IDB_UserHeadBorder！"));
    *icon = resources.GetPng(kUserHeadIconId);
    if (!*icon)
        throw std::runtime_error(os::ToUtf8(L"无法加载图片IDB_UserHeadIco！"));
}
