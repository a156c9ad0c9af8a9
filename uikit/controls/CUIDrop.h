#pragma once
// The drop-down list: a popup of rows with optional sprite icons that
// highlights the row under the pointer and reports a click on an enabled
// row to its owner with ToolkitMsg::PopupDone (wParam 1), or the loss of
// the focus without a choice (wParam 0). The owner keeps the rows and
// destroys the list in answer.
#include "uikit/base/CUIWndShadow.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIDropOption.h"

#include <vector>

class CUIDrop : public CUIWndShadow {
public:
    static constexpr int kFontSize = 12;

    CUIDrop();
    ~CUIDrop() override;

    void SetItems(std::vector<CUIDropOption>* items) { items_ = items; }
    void SetPadding(int left, int top, int right, int bottom) { listPadding_ = {left, top, right, bottom}; }
    void SetItemPadding(int left, int top, int right, int bottom) { itemPadding_ = {left, top, right, bottom}; }
    void Show(os::CWnd* owner, int width, int itemHeight, int x, int y);
    void MoveToClientPoint(os::POINT point);
    void SetHotItem(int index);
    int GetHotItem() const { return hot_; }
    CUIDropOption* GetChosenItem() const { return chosen_; }
    // Tallest list for a screen: two thirds of it less 40 pixels.
    static int HeightLimit(int screenHeight) { return (2 * screenHeight - 40) / 3; }

    void Draw(gfx::Graphics* g) override;
    void DescribeItems(os::ItemSink& sink) const override;

    // Escape closes the list, choosing nothing; the dialog under it stays.
    bool PreTranslateMessage(os::MSG* msg) override;

protected:
    bool WheelScrolls() override;
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    // A release chooses only after a press in the list: the release of the
    // click that opened the list, over a row that opened under the
    // pointer, chooses nothing.
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    // The index of the row at a client point, -1 for none.
    int RowAt(os::POINT point) const;
    void OnKillFocus(os::HWND gaining) override;

    void NotifyOwner(os::WPARAM chosen);

    std::vector<CUIDropOption>* items_ = nullptr;
    os::RECT listPadding_;
    os::RECT itemPadding_;
    int itemHeight_ = 0;
    std::wstring face_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int textBoxWidth_ = 0;
    int hot_ = -1;
    bool laidOut_ = false;
    CUIDropOption* chosen_ = nullptr;
    int iconColumnWidth_ = 0;
    int iconTop_ = 0;
    os::POINT lastPoint_;
    bool shown_ = false;
    bool closeOnFocusLoss_ = true;
    os::CWnd* owner_ = nullptr;
    std::unique_ptr<gfx::SolidBrush> textBrush_;
    std::unique_ptr<gfx::SolidBrush> hotTextBrush_;
    std::unique_ptr<gfx::SolidBrush> hotFillBrush_;
    std::unique_ptr<gfx::SolidBrush> disabledBrush_;
    bool pressedInList_ = false;
};
