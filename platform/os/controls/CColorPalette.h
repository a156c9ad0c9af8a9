#pragma once
// The palette that drops down under a colour button: an automatic entry at
// the top, forty standard colours, and an "other colours" entry at the
// bottom. It holds the mouse while open; a click outside dismisses it. The
// owner learns the outcome once, through the callback.
#include "platform/os/CWnd.h"

#include <functional>
#include <string>

namespace os {

class CColorPalette : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"ColorPalette";
    static constexpr int kColumns = 8;
    static constexpr int kRows = 5;
    static constexpr int kCell = 18;
    static constexpr int kEntryHeight = 24;
    static constexpr int kMargin = 4;

    enum class Choice { None, Automatic, Color, Other };
    using ChooseHandler = std::function<void(Choice choice, COLORREF color)>;

    struct Entries {
        std::wstring automaticText;  // empty: no automatic entry
        COLORREF automaticColor = 0;
        std::wstring otherText;  // empty: no other-colours entry
    };

    bool Open(HWND owner, const RECT& buttonOnScreen, Entries entries, ChooseHandler onChoose);
    void Close(Choice choice = Choice::None, COLORREF color = 0);
    bool IsOpen() const { return m_hWnd != nullptr; }

    // Client rectangles of the parts, for drawing and for tests.
    RECT AutomaticRect() const;
    RECT CellRect(int index) const;
    RECT OtherRect() const;
    static COLORREF StandardColor(int index);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    void OnMouseMove(POINT client);
    void OnLButtonDown(POINT client);
    void OnLButtonUp(POINT client);
    void OnCaptureChanged(HWND newCapture);
    // -1 nothing, 0..39 a cell, kAutomaticHit, kOtherHit.
    int HitTest(POINT client) const;
    int GridTop() const;

    static constexpr int kAutomaticHit = 100;
    static constexpr int kOtherHit = 101;

    Entries entries_;
    int hot_ = -1;
    bool closing_ = false;
    ChooseHandler onChoose_;
};

}
