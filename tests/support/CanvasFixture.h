#pragma once
// A GDI design canvas of one page in a real headless window, for the tests
// that drive it with the mouse and the keys: boxes on the page, page points
// mapped to screen points, and the canvas keys as the main view forwards
// them.
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "platform/os/TestHarness.h"
#include "platform/os/TypedWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavrotest {

// The visible top-level window a canvas lives in.
class CanvasHost : public os::TypedWnd<os::CWnd> {
public:
    explicit CanvasHost(const os::RECT& rect);
    ~CanvasHost() override;
};

class CanvasFixture : public testing::Test {
protected:
    CanvasFixture();
    ~CanvasFixture() override;

    // Page of the given size and zoom; build adds elements before attach.
    void Open(int width, int height, int zoom = 100, const std::function<void()>& build = {});
    // A red box of the page (top level, or inside parent).
    CElemeBaseAttrModel* AddBox(int left, int top, int width, int height, CElemeBaseAttrModel* parent = nullptr);

    // Window point of a page point at the canvas's zoom and scroll.
    os::POINT WindowOf(int pageX, int pageY) const;
    os::POINT ScreenOf(int pageX, int pageY) const;
    os::POINT ScreenOfWindow(os::POINT window) const;
    // Press at a page point, move by (dx, dy) window pixels in steps, release.
    void DragPage(int pageX, int pageY, int dx, int dy, int steps = 3);
    void ClickPage(int pageX, int pageY);
    // A canvas key as the main view forwards it (with the real key state).
    void CanvasKey(int vk);
    CPageSelection& Selection() { return canvas_->GetPageView()->GetSelection(); }
    CActionHistory& History() { return canvas_->GetPageView()->GetHistory(); }
    CElementList& Elements() { return *canvas_->GetElements(); }

    os::TestHarness harness_;
    CanvasHost host_{os::RECT{0, 0, 800, 600}};
    std::unique_ptr<CGDIWorkView> canvas_;
    int count_ = 0;
};

}
