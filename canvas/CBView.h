#pragma once
#include <cstdint>
#include <string>

#include "generate/CCssClassTable.h"
#include "platform/os/WinTypes.h"

namespace os {
class CWnd;
}

// Base of the page view: its canvas and the document host it reports to,
// the flags the painter and the canvas keep per page, the view title whose
// "*" marks unsaved changes, and the CSS classes of the page's data calls.
class CBView {
public:
    // Sent to the host with the canvas (the view's identity) and the title.
    static constexpr os::UINT kTitleChangedMessage = 0x1423;

    std::int32_t contentChanged = 1;  // next paint resolves fonts, paints all
    std::int32_t dataChanged = 1;     // next paint recomputes the page extent
    std::int32_t layoutSettled = 0;
    std::int32_t veil = 1;
    std::int32_t modified = 0;

    CBView() = default;
    CBView(const CBView&) = delete;
    CBView& operator=(const CBView&) = delete;
    virtual ~CBView() = default;

    void SetOwnerWindow(os::CWnd* canvas);
    os::CWnd* GetOwnerWindow() const { return canvas_; }
    os::HWND GetOwnerHandle() const { return canvasHandle_; }
    // The document host: told of title changes and given the focus back.
    void SetHostWindow(os::HWND host) { host_ = host; }
    os::HWND GetHostWindow() const { return host_; }

    // Tells the host; the page counts as modified exactly while its title
    // contains "*"; then the host gets the focus.
    virtual void SetTitle(const std::wstring& title);
    bool IsModified() const { return modified != 0; }
    const std::wstring& GetTitle() const { return title_; }
    // Hands the focus back to the page's host (panes call it when done).
    void SendSetFocus();

    // The CSS classes data-binding calls made for this page's elements; the
    // page writer of this view reads them, never another view's.
    CCssClassTable& GetClassMap() { return classMap_; }
    void ClearClassMap() { classMap_.Clear(); }

private:
    os::CWnd* canvas_ = nullptr;
    os::HWND canvasHandle_ = nullptr;
    os::HWND host_ = nullptr;
    std::wstring title_;
    CCssClassTable classMap_;
};
