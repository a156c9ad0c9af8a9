#pragma once
// A window for tests: records every message it gets, can paint itself in one
// colour, and lets a test hook any message.
#include "platform/os/CWnd.h"

#include <functional>
#include <optional>
#include <vector>

namespace tavrotest {

struct Received {
    os::UINT message;
    os::WPARAM wParam;
    os::LPARAM lParam;
};

class RecordingWindow : public os::CWnd {
public:
    // Registers the test classes in the current window system: "Recording"
    // (double clicks on) and "RecordingPlain" (off).
    static void RegisterClasses();

    bool CreateChild(os::HWND parent, const os::RECT& rect, int id, const std::wstring& text = L"");
    bool CreatePopup(const os::RECT& rect, os::DWORD exStyle = 0, os::HWND owner = nullptr,
                     const std::wstring& className = L"Recording");

    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    int Count(os::UINT message) const;
    std::vector<Received> Only(os::UINT message) const;
    void Clear() { received.clear(); }

    std::vector<Received> received;
    std::optional<os::COLORREF> fill;
    // Returns a result to stop the default handling.
    std::function<std::optional<os::LRESULT>(os::UINT, os::WPARAM, os::LPARAM)> hook;
};

}
