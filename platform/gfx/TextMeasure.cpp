#include "platform/gfx/TextMeasure.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CTextMeasureCache.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/StringFormat.h"

namespace gfx {

namespace {

// Text is laid out at 96 DPI whatever window it is measured for, so one
// scratch surface per thread serves every window.
Graphics& MeasuringGraphics()
{
    thread_local Bitmap scratch(1, 1);
    thread_local Graphics graphics(scratch);
    return graphics;
}

int CountLines(const std::wstring& text)
{
    return 1 + int(std::count(text.begin(), text.end(), L'\n'));
}

}

void MeasureTextLine(const std::wstring& text, const std::wstring& face, float size, bool bold, bool useCache,
                     float& width, float& height)
{
    // One entry per text serves both measures and the drawing back-ends,
    // which store the same width and line height + 1 under the same key.
    const CTextMeasureCache::Key key{int(size), bold, false, face, text};
    float result[2];
    if (useCache && CTextMeasureCache::Shared().Find(key, result)) {
        width = result[0];
        height = result[1];
        return;
    }
    Font font(face, size, bold ? FontStyleBold : FontStyleRegular);
    result[0] = MeasuringGraphics().MeasureString(text, font, {}, StringFormat::GenericTypographic()).width;
    result[1] = font.GetHeight() + 1;
    if (useCache)
        CTextMeasureCache::Shared().Insert(key, result);
    width = result[0];
    height = result[1];
}

bool MeasureTextBox(const std::wstring& text, const std::wstring& face, int size, bool bold, bool useCache,
                    os::SIZE& out)
{
    if (size <= 0)
        return false;
    float width = 0;
    float lineHeight = 0;
    MeasureTextLine(text, face, float(size), bold, useCache, width, lineHeight);
    // The cached height carries one extra pixel.
    out.cx = int(std::ceil(width));
    out.cy = int(std::ceil((lineHeight - 1) * CountLines(text)));
    return out.cy > 0;
}

}
