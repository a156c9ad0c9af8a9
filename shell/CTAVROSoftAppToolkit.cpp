// The application object's services for the toolkit: text measuring through
// the shared text-measure cache, and the toolkit's program-wide objects.
#include "shell/CTAVROSoftApp.h"

#include "canvas/draw/CTextMeasureCache.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/CWnd.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUITheme.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// Text is laid out at 96 DPI whatever window it is measured for, so one
// scratch surface per thread serves every window.
gfx::Graphics& MeasuringGraphics()
{
    thread_local gfx::Bitmap scratch(1, 1);
    thread_local gfx::Graphics graphics(scratch);
    return graphics;
}

int CountLines(const std::wstring& text)
{
    return 1 + int(std::count(text.begin(), text.end(), L'\n'));
}

}

int CTAVROSoftApp::MeasureTextF(os::HWND, const std::wstring& text, const std::wstring& face, float size, float* width,
                                float* height, bool useCache, bool bold)
{
    // One entry per text serves both measures and the drawing back-ends,
    // which store the same width and line height + 1 under the same key.
    const CTextMeasureCache::Key key{int(size), bold, false, face, text};
    float result[2];
    if (useCache && CTextMeasureCache::Shared().Find(key, result)) {
        *width = result[0];
        *height = result[1];
        return 1;
    }
    gfx::Font font(face, size, bold ? gfx::FontStyleBold : gfx::FontStyleRegular);
    result[0] = MeasuringGraphics().MeasureString(text, font, {}, gfx::StringFormat::GenericTypographic()).width;
    result[1] = font.GetHeight() + 1;
    if (useCache)
        CTextMeasureCache::Shared().Insert(key, result);
    *width = result[0];
    *height = result[1];
    return 1;
}

int CTAVROSoftApp::MeasureText(os::HWND hwnd, const std::wstring& text, const std::wstring& face, int size,
                               os::SIZE* out, bool useCache, bool bold)
{
    if (size <= 0 || !out)
        return 0;
    float width = 0;
    float lineHeight = 0;
    MeasureTextF(hwnd, text, face, float(size), &width, &lineHeight, useCache, bold);
    // The box of the text: its widest line, and its lines at the font's
    // line height (the cached height carries one extra pixel).
    out->cx = int(std::ceil(width));
    out->cy = int(std::ceil((lineHeight - 1) * CountLines(text)));
    return out->cy > 0 ? 1 : 0;
}

CUIResourceManager& CTAVROSoftApp::GetResourceManager()
{
    if (!resourceManager_)
        resourceManager_ = std::make_unique<CUIResourceManager>();
    return *resourceManager_;
}

CUITheme& CTAVROSoftApp::GetTheme()
{
    if (!theme_)
        theme_ = std::make_unique<CUITheme>();
    return *theme_;
}

CUILayoutSettings& CTAVROSoftApp::GetLayoutSettings()
{
    if (!layoutSettings_)
        layoutSettings_ = std::make_unique<CUILayoutSettings>();
    return *layoutSettings_;
}

os::HWND CTAVROSoftApp::GetMainHwnd() const
{
    return mainWindow ? mainWindow->GetSafeHwnd() : nullptr;
}
