#pragma once
// The drawing-surface driver of a custom window: owns one back-end,
// prepares its target for each paint, calls the window's draw callback and
// presents the result. The process's back-end choice picks the driver.
#include "canvas/draw/BaseDraw.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/DC.h"
#include "platform/os/WinTypes.h"

#include <functional>
#include <memory>

class CDrawDrive {
public:
    static constexpr gfx::ColorRef kDefaultBackColor = gfx::MakeColorRef(207, 207, 207);

    // The driver for the process's back-end: Direct2D while the loader
    // exists, GDI+ otherwise.
    static std::unique_ptr<CDrawDrive> ForProcess();

    CDrawDrive() = default;
    virtual ~CDrawDrive();
    CDrawDrive(const CDrawDrive&) = delete;
    CDrawDrive& operator=(const CDrawDrive&) = delete;

    virtual void Draw(gfx::DC* paintDC) {}
    virtual void CreateTarget() {}
    virtual void Resize(int width, int height) {}

    void SetWindow(os::HWND hwnd) { hwnd_ = hwnd; }
    os::HWND GetWindow() const { return hwnd_; }
    void SetDrawCallback(std::function<void()> callback) { callback_ = std::move(callback); }
    void SetBackColor(gfx::ColorRef color) { backColor_ = color; }
    gfx::ColorRef GetBackColor() const { return backColor_; }
    // Borrowed by the window for its drawing; null when the driver has none.
    BaseDraw* GetBackEnd() const { return backEnd_.get(); }

protected:
    void RunCallback() const
    {
        if (callback_)
            callback_();
    }

    os::HWND hwnd_ = nullptr;
    std::unique_ptr<BaseDraw> backEnd_;
    std::function<void()> callback_;
    gfx::ColorRef backColor_ = kDefaultBackColor;
};
