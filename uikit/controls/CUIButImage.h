#pragma once
// A row or column of image-only buttons, drawn from an icon strip with a
// cell per state; one of them can stay selected. A click tells the parent
// with ToolkitMsg::ImageButtonClicked (wParam 1). A button's text shows as
// its tooltip while the pointer rests on it.
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/base/CUIToolTipCtrl.h"
#include "uikit/controls/ButtonItem.h"
#include "uikit/controls/CItemPress.h"

#include <vector>

class CUIButImage : public CUControls {
public:
    CUIButImage();
    ~CUIButImage() override;

    void SetBackColors(os::COLORREF hover, os::COLORREF selected);
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void SetImage(int pngId, int cellWidth, int cellHeight);
    void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    void SetStickySelection(bool sticky) { sticky_ = sticky; }
    void SetToggleOff(bool toggleOff) { toggleOff_ = toggleOff; }

    void AddItem(int normalIcon, const std::wstring& text, int hoverIcon, int selectedIcon, int disabledIcon);
    void AddItemRecord(const ButtonItem& item);
    void RemoveAllItems();
    void SetItemEnabled(int index, bool enabled);
    ButtonItem* GetItem(int index);
    ButtonItem* GetSelectedItem() { return GetItem(selected_); }
    // As a click, without the message.
    void SelectItem(int index);
    void SelectItemQuietly(int index, bool clearPrevious);
    void ClearSelection();

    void Draw(gfx::Graphics* g) override;
    void OnMouseLeave() override;
    void DescribeItems(os::ItemSink& sink) const override;
    const CUIToolTipCtrl& ToolTip() const { return tip_; }

protected:
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    // A quick second click is a press too.
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override { OnLButtonDown(flags, point); }
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnCaptureChanged(os::HWND gaining) override { press_.CaptureChanged(m_hWnd, gaining); }

private:
    int ItemAt(os::POINT point) const;
    void Click(int index);
    int IconFor(const ButtonItem& item, int index, const gfx::SolidBrush** fill) const;

    int horizontal_ = 0;
    int hovered_ = -1;
    int selected_ = -1;
    os::COLORREF hoverBack_ = 0xB9B9B9;
    os::COLORREF selectedBack_ = 0x393939;
    int sticky_ = 0;
    int toggleOff_ = 0;
    std::vector<ButtonItem> items_;
    std::unique_ptr<gfx::SolidBrush> hoverBrush_;
    std::unique_ptr<gfx::SolidBrush> selectedBrush_;
    CItemPress press_;
    CUIToolTipCtrl tip_;
};
