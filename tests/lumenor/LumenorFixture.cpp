/*
 * Builds a chain of loader, window, render target, stroke styles and drawing back-end for each
 * test, then wraps its frames and reads pixels back from the target's own memory.
 */
#include "LumenorFixture.h"

namespace tavrotest {

void LumenorFixture::SetUp()
{
    loader_ = std::make_unique<CD2DLoader>();
    ASSERT_TRUE(loader_->IsLoaded()) << "libLumenor.so missing from " << CD2DLoader::LibraryPath();
    ASSERT_TRUE(window_.CreateAt({0, 0, kWidth, kHeight}));
    ASSERT_TRUE(loader_->GetFactory()->CreateHwndRenderTarget(window_.m_hWnd, {0, 0}, &target_));
    ASSERT_TRUE(styles_.Create(loader_->GetFactory()));
    draw_ = std::make_unique<DirectDraw>(loader_.get());
    draw_->Attach(target_, &styles_);
}

void LumenorFixture::TearDown()
{
    // Goes in reverse of SetUp, since draw_ was attached to target_ and styles_; target_ is still
    // null if SetUp stopped early.
    draw_.reset();
    styles_.ReleaseAll();
    if (target_)
        target_->Release();
    window_.DestroyWindow();
    loader_.reset();
}

void LumenorFixture::Begin()
{
    target_->BeginDraw();
    target_->Clear({1, 1, 1, 1});
    draw_->BeginScene();
}

void LumenorFixture::End()
{
    target_->EndDraw();
}

std::uint32_t LumenorFixture::Pixel(int x, int y) const
{
    std::uint32_t stride = 0;
    const std::uint8_t* p = target_->PixelData(&stride) + std::size_t(y) * stride + std::size_t(x) * 4;
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

bool LumenorFixture::Inked(int x, int y) const
{
    // Looks at blue only: 0 in black ink, 255 on white.
    return (Pixel(x, y) & 0xFF) < 160;
}

}
