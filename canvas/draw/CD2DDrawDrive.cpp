/*
 * Picks a surface driver by whether a loader is installed, and paints through a render target
 * bound to the window. CreateTarget needs the window handle set first and must succeed before Draw
 * paints anything: it makes the target and the stroke styles and lends both to the back-end. Draw
 * then runs the callback between BeginDraw and EndDraw.
 */
#include "canvas/draw/CD2DDrawDrive.h"

#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/CGDIDrawDrive.h"
#include "canvas/draw/DirectDraw.h"
#include "lumenor/ID2D1Factory.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WindowApi.h"

namespace {

const wchar_t* const kNoTarget = L"无法创建GPU硬件加速接口！";
const wchar_t* const kNoBackEnd = L"初始化画布失败！";
constexpr float kSurfaceDpi = 96;

void Tell(const wchar_t* text)
{
    os::AskUser({text, L"", os::kPromptOk, os::PromptStyle::Plain});
}

}

std::unique_ptr<CDrawDrive> CDrawDrive::ForProcess()
{
    // The driver keeps the bare pointer and holds library objects, so it must be destroyed before
    // the loader, whose destructor closes the library.
    if (CD2DLoader* loader = CD2DLoader::Current())
        return std::make_unique<CD2DDrawDrive>(loader);
    return std::make_unique<CGDIDrawDrive>();
}

CDrawDrive::~CDrawDrive() = default;

CD2DDrawDrive::CD2DDrawDrive(CD2DLoader* loader) : CD2DDrawDrive(loader, std::make_unique<DirectDraw>(loader)) {}

CD2DDrawDrive::CD2DDrawDrive(CD2DLoader* loader, std::unique_ptr<DirectDraw> backEnd)
    : loader_(loader), strokeStyles_(std::make_unique<CD2DStrokeStyleSet>())
{
    backEnd_ = std::move(backEnd);
}

CD2DDrawDrive::~CD2DDrawDrive()
{
    // The back-end borrows the target and the styles: it goes first.
    backEnd_.reset();
    if (target_)
        target_->Release();
    strokeStyles_.reset();
}

void CD2DDrawDrive::CreateTarget()
{
    ID2D1Factory* factory = loader_ ? loader_->GetFactory() : nullptr;
    os::RECT client;
    // An unreadable client area counts as 0 x 0; the clamp below stops a negative extent from
    // wrapping to a huge unsigned size.
    if (!os::GetClientRect(hwnd_, &client))
        client = {};
    const d2d::SizeU size{std::uint32_t(std::max(client.Width(), 0)), std::uint32_t(std::max(client.Height(), 0))};
    if (target_) {
        target_->Release();
        target_ = nullptr;
    }
    if (!factory || !factory->CreateHwndRenderTarget(hwnd_, size, &target_) || !target_) {
        target_ = nullptr;
        Tell(kNoTarget);
        return;
    }
    target_->SetDpi(kSurfaceDpi, kSurfaceDpi);
    strokeStyles_->Create(factory);
    // The cast also yields null for a missing back-end; the target is then kept, but Draw returns
    // early.
    if (auto* direct = dynamic_cast<DirectDraw*>(backEnd_.get()))
        direct->Attach(target_, strokeStyles_.get());
    else
        Tell(kNoBackEnd);
}

void CD2DDrawDrive::Draw(gfx::DC* paintDC)
{
    if (!target_ || !backEnd_)
        return;
    backEnd_->SetDC(paintDC);
    target_->BeginDraw();
    const gfx::Color back = gfx::Color::FromColorRef(backColor_);
    // Channels go from 0..255 to 0..1, so the default 207 becomes about 0.81.
    target_->Clear({back.R() / 255.0f, back.G() / 255.0f, back.B() / 255.0f, 1.0f});
    RunCallback();
    target_->EndDraw();
    backEnd_->SetDC(nullptr);
}

void CD2DDrawDrive::Resize(int width, int height)
{
    if (target_)
        target_->Resize({std::uint32_t(std::max(width, 0)), std::uint32_t(std::max(height, 0))});
}
