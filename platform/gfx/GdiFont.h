#pragma once
// GDI-shaped fonts for the few places that size text the GDI way
// (CreateFont, GetTextMetrics). A positive height asks for that cell height
// (ascent + descent), a negative one for that character (em) height, 0 for
// the default 12 pixels; a weight of 600 or more is bold.
#include "platform/gfx/Font.h"

#include <memory>
#include <string>
#include <string_view>

namespace gfx {

struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
};

struct LogFont {
    int height = 0;
    int width = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    int pitchAndFamily = 0;
    std::wstring face;
};

class GdiFont {
public:
    static constexpr int kBoldWeight = 600;

    explicit GdiFont(const LogFont& log);

    const LogFont& Log() const { return log_; }
    // The font that draws and measures this GDI font.
    const Font& DrawingFont() const { return font_; }
    TextMetrics GetTextMetrics() const;

private:
    LogFont log_;
    Font font_;
};

// The GDI call's argument list; the precisions and the quality are accepted
// and have no effect here.
std::unique_ptr<GdiFont> CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic,
                                    bool underline, bool strikeOut, int charSet, int outPrecision, int clipPrecision,
                                    int quality, int pitchAndFamily, std::wstring_view face);

}
