#pragma once
// A segmented selector: an optional caption, then text or icon segments of
// which one (radio) or several are selected. A click on an enabled segment
// tells the parent with ToolkitMsg::SelectButtonClicked (wParam 0). From
// the keyboard Left and Right move the focus over the segments and Space or
// Enter clicks the focused one.
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/ButtonItem.h"
#include "uikit/controls/CItemPress.h"

#include <vector>

class CUISelectButtom : public CUControls {
public:
    CUISelectButtom();
    ~CUISelectButtom() override;

    // Loaded at Create.
    void SetImageStrip(int resourceId, int cellWidth, int cellHeight);
    void SetImage(const gfx::Bitmap* strip, int cellWidth, int cellHeight, int sourceY);
    // Throws "UISelectButtom 无法加图片！" when the strip resource cannot be loaded.
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    // The padding of each segment.
    void SetPadding(int left, int top, int right, int bottom) { segmentPadding_ = {left, top, right, bottom}; }
    void SetColors(os::COLORREF selectedBack, os::COLORREF selectedText, os::COLORREF third);

    void AddItem(const std::wstring& text, int value);
    void AddIconItem(const std::wstring& text, int icon, int selectedIcon, int value);
    void AddItemRecord(const ButtonItem& item);
    void ClearItems();
    void SetSelected(int index, bool selected, bool redraw);
    void SetItemChecked(int index, bool checked, bool redraw);
    ButtonItem* GetItem(int index);
    // The segment clicked or set last.
    ButtonItem* GetSelectedItem() { return GetItem(current_); }
    void SetMultiSelect(bool multi);
    void SetKeepSelection(bool keep) { keepSelection_ = keep; }

    void Draw(gfx::Graphics* g) override;
    void DescribeItems(os::ItemSink& sink) const override;

protected:
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    // A quick second click is a press too.
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override { OnLButtonDown(flags, point); }
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnCaptureChanged(os::HWND gaining) override { press_.CaptureChanged(m_hWnd, gaining); }
    void OnKeyDown(int vk, os::KeyFlags flags) override;
    void OnKeyUp(int vk, os::KeyFlags flags) override;
    void OnSetFocus(os::HWND losing) override;
    void OnKillFocus(os::HWND gaining) override;
    os::LRESULT OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void EnsureValueFont();
    os::SIZE MeasureValue(const std::wstring& text);
    void Layout();
    void DrawSegment(gfx::Graphics* g, ButtonItem& item, int x, const gfx::Font& font);
    int SegmentAt(os::POINT point) const;
    void Click(int index);
    std::vector<bool> EnabledItems() const;
    void ApplyKey(CItemPress::KeyOutcome outcome);

    os::RECT segmentPadding_{5, 0, 5, 0};
    os::COLORREF separatorColour_ = 0xF3F3F3;
    int separatorWidth_ = 1;
    os::COLORREF selectedBack_ = 0x393939;
    os::COLORREF selectedText_ = kNoColor;
    // Kept for the host; drawing does not use it.
    os::COLORREF third_ = kNoColor;
    int multiSelect_ = 0;
    int keepSelection_ = 1;
    int stripId_ = 0;
    std::vector<ButtonItem> items_;
    int current_ = -1;
    int itemsLeft_ = 0;
    int itemsTop_ = 0;
    int itemsHeight_ = 0;
    int captionY_ = 0;
    int itemsTextY_ = 0;
    std::unique_ptr<gfx::SolidBrush> selectedBackBrush_;
    std::unique_ptr<gfx::SolidBrush> selectedTextBrush_;
    std::unique_ptr<gfx::Pen> separatorPen_;
    CItemPress press_;
};
