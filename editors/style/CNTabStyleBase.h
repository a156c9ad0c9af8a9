#pragma once
// The base of every style tab: a child control that shows one aspect of a
// style, edits a private copy of it and writes the copy back through the
// host's style handle only when the host commits. It also carries what the
// box-diagram tabs share: the box, four side labels with hover tracking,
// their drawing resources and the button "设置全部相同".
#include "editors/style/CStyleSideItem.h"
#include "uikit/base/CUControls.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/SolidBrush.h"

#include <memory>
#include <string>
#include <vector>

class CElemeBaseAttrModel;
class CPageView;
class CStyleHandle;
class CUIImageTextButton;

class CNTabStyleBase : public CUControls {
public:
    static constexpr os::UINT kSetAllSameId = 1874;
    static constexpr int kSetAllSameWidth = 100;
    static constexpr int kSetAllSameHeight = 30;
    static constexpr int kLabelSize = 14;
    static constexpr int kLabelBackAlpha = 180;
    static constexpr int kNoHover = -1;

    CNTabStyleBase();
    ~CNTabStyleBase() override;

    // Takes the target's record through the handle and shows a copy of it.
    virtual void CTabLoad() {}
    // Hands the edited copy to the handle's setter of this aspect.
    virtual void CTabCommit() {}
    // Reads the controls into the copy; true when it equals the loaded
    // record, i.e. when there is nothing to save.
    virtual bool CTabIsModified() { return false; }
    // Why a typed value cannot be taken, with the focus put into its field;
    // empty when every field holds a value the tab can take.
    virtual std::wstring CTabRefusal() { return {}; }
    // Creates the controls, then loads.
    virtual void CTabBuild() {}
    virtual void CTabAdjustLabelRect(int side, os::RECT& rect) {}
    // Refreshes an item's label, pen and value flag from the copy.
    virtual void CTabUpdateSideItem(CStyleSideItem& item) {}
    virtual void CTabSetAllSame() {}

    // The handle must be set before; builds the controls and loads.
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void SetHandle(CStyleHandle* handle) { handle_ = handle; }
    CStyleHandle* GetHandle() const { return handle_; }
    void SetElement(CElemeBaseAttrModel* element) { element_ = element; }
    CElemeBaseAttrModel* GetElement() const { return element_; }
    void SetMode(int mode) { mode_ = mode; }
    int GetMode() const { return mode_; }

    // Places an item's label on its side of the box, inside the control.
    void PlaceSideItem(CStyleSideItem& item);
    void CreateSetAllButton();
    // The side label under the mouse becomes the hover item (hand cursor);
    // none restores the arrow.
    void HitTestSideLabel(os::POINT point);
    // Draws an item's label centred in its rectangle, the left and right
    // ones over the translucent back: grey when disabled, the hover colour
    // under the mouse.
    void DrawSideLabel(gfx::Graphics* g, const CStyleSideItem& item, int index) const;

    CStyleSideItem& AddSideItem(int side);
    const std::vector<std::unique_ptr<CStyleSideItem>>& SideItems() const { return sideItems_; }
    int HoverIndex() const { return hoverIndex_; }
    void SetBoxRect(const os::RECT& rect) { boxRect_ = rect; }
    const os::RECT& BoxRect() const { return boxRect_; }

    void CreateResources() override;
    void FreeResources();
    void OnMouseLeave() override;

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    CStyleHandle* handle_ = nullptr;
    CElemeBaseAttrModel* element_ = nullptr;
    CPageView* view_ = nullptr;
    int mode_ = 0;
    os::RECT boxRect_;
    int hoverIndex_ = kNoHover;
    float largestSideValue_ = 0;
    std::unique_ptr<gfx::Font> labelFont_;
    std::unique_ptr<gfx::SolidBrush> labelBackBrush_;
    std::unique_ptr<gfx::SolidBrush> hoverTextBrush_;
    std::unique_ptr<CUIImageTextButton> setAllButton_;
    std::vector<std::unique_ptr<CStyleSideItem>> sideItems_;
};
