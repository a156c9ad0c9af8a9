/*
 * Hosts a drawing driver in a window: painting hands it a context on the window, and a size
 * message its new size. CreateAt comes before Adopt, which passes on the window handle. Until a
 * driver is adopted, a paint draws nothing but is still completed and counted.
 */
#include "SurfaceWindow.h"

#include "platform/os/WindowApi.h"

namespace tavrotest {

bool SurfaceWindow::CreateAt(const os::RECT& rect)
{
    os::WNDCLASS cls;
    cls.lpszClassName = L"LumenorSurface";
    cls.lpfnWndProc = &os::DefWindowProc;
    cls.background = os::RGB(255, 255, 255);
    if (!os::IsClassRegistered(cls.lpszClassName))
        os::RegisterClass(cls);
    return CreateEx(0, cls.lpszClassName, L"", os::WS_POPUP | os::WS_VISIBLE | os::WS_CLIPCHILDREN, rect, nullptr, 0);
}

void SurfaceWindow::Adopt(std::unique_ptr<CDrawDrive> driver)
{
    // The driver must not be null. It gets its window before it makes the target.
    driver_ = std::move(driver);
    driver_->SetWindow(m_hWnd);
    driver_->CreateTarget();
    os::RECT client;
    os::GetClientRect(m_hWnd, &client);
    driver_->Resize(client.Width(), client.Height());
}

void SurfaceWindow::Repaint()
{
    os::InvalidateRect(m_hWnd, nullptr, false);
    os::UpdateWindow(m_hWnd);
}

os::LRESULT SurfaceWindow::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case os::WM_PAINT: {
        os::PAINTSTRUCT ps;
        cairo_t* cr = os::BeginPaint(m_hWnd, &ps);
        {
            // The scope ends the context before EndPaint finishes with the cairo handle it wraps.
            gfx::DC dc(cr);
            if (driver_)
                driver_->Draw(&dc);
        }
        os::EndPaint(m_hWnd, &ps);
        ++paints;
        return 0;
    }
    case os::WM_SIZE:
        if (driver_)
            driver_->Resize(os::LOWORD(lParam), os::HIWORD(lParam));
        return Default(message, wParam, lParam);
    default:
        return Default(message, wParam, lParam);
    }
}

}
