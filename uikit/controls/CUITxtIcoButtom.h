#pragma once
// A row of icon-over-text items that tell the parent when the pointer
// enters one, clicks it and leaves it (ToolkitMsg::TxtIcoItemEvent, lParam
// the address of the control's TxtIcoEvent).
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CItemPress.h"
#include "uikit/controls/TxtIcoEvent.h"
#include "uikit/controls/TxtIcoItem.h"

#include <vector>

class CUITxtIcoButtom : public CUControls {
public:
    CUITxtIcoButtom();
    ~CUITxtIcoButtom() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    // cx: the width of each item's box; cy is kept.
    void SetIconSize(int cx, int cy);
    // The padding of each item box.
    void SetPadding(int left, int top, int right, int bottom) { itemPadding_ = {left, top, right, bottom}; }
    void AddItem(const std::wstring& text, int icon, int shown) { AddItemEx(text, icon, icon, shown); }
    void AddItemEx(const std::wstring& text, int icon, int disabledIcon, int shown);
    void SetItemShown(int index, bool shown);
    void SetItemEnabled(int index, bool enabled);
    void SetAllItemsEnabled(bool enabled, bool redraw);
    const TxtIcoItem* GetItem(int index) const;

    void Draw(gfx::Graphics* g) override;
    void OnMouseLeave() override;
    void DescribeItems(os::ItemSink& sink) const override;

protected:
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    // A quick second click is a press too.
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override { OnLButtonDown(flags, point); }
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnCaptureChanged(os::HWND gaining) override;

private:
    bool IsLive(int index) const;
    void Tell(int index, TxtIcoEvent::Kind kind);

    int boxWidth_ = 0;
    int boxHeight_ = 0;
    os::RECT itemPadding_{0, 0, 0, 0};
    std::vector<TxtIcoItem> items_;
    int hovered_ = -1;
    os::POINT lastPoint_;
    TxtIcoEvent event_;
    std::unique_ptr<gfx::SolidBrush> hoverBrush_;
    std::unique_ptr<gfx::SolidBrush> pressedBrush_;
    CItemPress press_;
};
