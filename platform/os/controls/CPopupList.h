#pragma once
// The list that drops down under a drop-down list or a property: a
// top-level popup that holds the mouse while open. A click on an entry
// chooses it; a click anywhere else, or Close, dismisses it. The owner
// learns the outcome once, through the callback (-1 when dismissed).
#include "platform/os/CWnd.h"

#include <functional>
#include <string>
#include <vector>

namespace os {

class CPopupList : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"ComboLBox";
    static constexpr int kItemHeight = 18;
    static constexpr int kMaxVisibleItems = 12;

    using ChooseHandler = std::function<void(int index)>;

    // Opens under the screen rectangle of the field it belongs to.
    bool Open(HWND owner, const RECT& fieldOnScreen, std::vector<std::wstring> items, int selected,
              ChooseHandler onChoose);
    void Close(int index = -1);
    bool IsOpen() const { return m_hWnd != nullptr; }
    int HotIndex() const { return hot_; }
    void MoveHot(int delta);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    void OnMouseMove(POINT client);
    void OnLButtonUp(POINT client);
    void OnLButtonDown(POINT client);
    void OnCaptureChanged(HWND newCapture);
    int IndexAt(POINT client) const;
    bool Inside(POINT client) const;

    std::vector<std::wstring> items_;
    int hot_ = -1;
    int top_ = 0;
    bool closing_ = false;
    ChooseHandler onChoose_;
};

}
