#include "shell/CStartupPreload.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CWndShadow.h"

#include <system_error>

namespace {

constexpr wchar_t kSampleText[] = L"开始 最近 新建项目";

}

CStartupPreload::CStartupPreload(CUIResourceManager& resources)
{
    try {
        thread_ = std::thread([&resources] { Read(resources); });
    } catch (const std::system_error&) {
        // Without a thread the first frame reads them itself.
    }
}

CStartupPreload::~CStartupPreload()
{
    if (thread_.joinable())
        thread_.join();
}

void CStartupPreload::Read(CUIResourceManager& resources)
{
    resources.PreloadPng(CUITheme::kIconSheetId);
    CWndShadow::SharedPicture();
    // The default face's file and glyph pages are shared by every thread's
    // fonts: measuring once opens them for the first frame's text.
    const gfx::Font font(resources.DefaultFace(), float(resources.DefaultSize()));
    const gfx::TextLayout warm(kSampleText, font, 0);
}
