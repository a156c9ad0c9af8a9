#pragma once
// Pictures with titles under collapsible group headers, scrolled with the
// overlay scroll bars. A press on an item tells the parent.
#include "uikit/base/CUControls.h"
#include "uikit/base/CUIScrollBars.h"
#include "uikit/controls/CUIImageDropItem.h"
#include "uikit/controls/ImageDropGroup.h"

#include <map>
#include <memory>
#include <vector>

class CUIImageDropList : public CUControls {
public:
    static constexpr os::UINT kItemPressed = 0x142C;

    CUIImageDropList();
    ~CUIImageDropList() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void AddGroup(const std::wstring& title, int groupId);
    ImageDropGroup* FindGroup(int groupId) const;
    void AddItem(int groupId, CUIImageDropItem* item);
    void RemoveItem(CUIImageDropItem* item);
    void DeleteAll(bool redraw);
    void ResetLayout(bool redraw);
    CUIImageDropItem* HoverItem() const { return hover_; }

    void CreateResources() override;
    void Draw(gfx::Graphics* g) override;
    // Group headers, then the items of each open group as they are drawn.
    void DescribeItems(os::ItemSink& sink) const override;

protected:
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    os::LRESULT OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen) override;
    void OnDestroy() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void Measure();
    // The item of an open group under the client point, or null.
    CUIImageDropItem* ItemAt(os::POINT point) const;
    void DeleteGroup(ImageDropGroup* group);

    std::vector<std::unique_ptr<ImageDropGroup>> groups_;
    std::map<int, ImageDropGroup*> groupsById_;
    os::SIZE picture_{50, 50};
    os::RECT itemPadding_{5, 5, 5, 5};
    int textHeight_ = 0;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int headerHeight_ = 0;
    int scrollX_ = 0;
    int scrollY_ = 0;
    CUIImageDropItem* pressed_ = nullptr;
    CUIImageDropItem* hover_ = nullptr;
    int itemsDirty_ = 1;
    CUIScrollBars scrollBars_;
    std::unique_ptr<gfx::SolidBrush> darkBrush_;
    std::unique_ptr<gfx::SolidBrush> whiteBrush_;
    std::unique_ptr<gfx::Pen> framePen_;
    std::unique_ptr<gfx::Pen> hoverPen_;
};
