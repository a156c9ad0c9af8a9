#pragma once
// The Direct2D loader: opens libLumenor.so by its absolute path in the
// program folder, owns the 2D, text and imaging factories, keeps the
// text-format cache and supplies rotation and skew matrices. One per
// process; while it exists every canvas and drawing surface draws with the
// Direct2D back-end.
#include "lumenor/D2DTypes.h"
#include "lumenor/LumenorExports.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

class ID2D1Factory;
class IDWriteFactory;
class IDWriteTextFormat;
class IWICImagingFactory;
struct CFontStyle;

class CD2DLoader {
public:
    // Empties the fields and the cache, then Load; keep the object only when
    // IsLoaded.
    CD2DLoader();
    ~CD2DLoader();
    CD2DLoader(const CD2DLoader&) = delete;
    CD2DLoader& operator=(const CD2DLoader&) = delete;

    // The loader of the process, null when drawing goes through GDI+.
    static CD2DLoader* Current();
    // Makes the process's choice once: TAVRO_RENDER=gdi keeps GDI+,
    // TAVRO_RENDER=d2d or nothing tries the library. True for Direct2D.
    static bool StartForProcess();
    // Installs a loader (or none) as the process's; returns the previous.
    static std::unique_ptr<CD2DLoader> Install(std::unique_ptr<CD2DLoader> loader);
    // The library's file in the program folder.
    static std::filesystem::path LibraryPath();

    // The library's text units.
    static std::u16string ToUtf16(const std::wstring& text);

    bool Load();
    bool IsLoaded() const { return loaded_; }

    // The cached format for the font at the scale; null on failure.
    IDWriteTextFormat* GetTextFormat(const CFontStyle* font, float scale);
    static int MapFontWeight(int code);
    bool CreateRotateMatrix(float angle, d2d::PointF centre, d2d::Matrix3x2F* matrix);
    bool CreateSkewMatrix(float angleX, float angleY, d2d::PointF centre, d2d::Matrix3x2F* matrix);

    ID2D1Factory* GetFactory() const { return factory_; }
    IDWriteFactory* GetTextFactory() const { return textFactory_; }
    IWICImagingFactory* GetImagingFactory() const { return imagingFactory_; }
    float DpiX() const { return dpiX_; }
    float DpiY() const { return dpiY_; }
    // A test hook: every later window-target creation fails.
    void FailWindowTargets(bool fail);

private:
    void* Symbol(const char* name) const;

    ID2D1Factory* factory_ = nullptr;
    IWICImagingFactory* imagingFactory_ = nullptr;
    IDWriteFactory* textFactory_ = nullptr;
    void* library_ = nullptr;
    bool loaded_ = false;
    float dpiX_ = 0;
    float dpiY_ = 0;
    std::map<std::wstring, IDWriteTextFormat*> formats_;
    lumenor::CreateRotateMatrixFn rotate_ = nullptr;
    lumenor::CreateSkewMatrixFn skew_ = nullptr;
};
