#pragma once
// "公共样式": one font per element tag and state ("OnLoad", "OnHover") that
// every element of that tag takes, for the current page or for the whole
// project. The tags are listed with a marker where a style exists; the
// embedded font tab edits the chosen one through a shared-font handle.
#include "editors/style/CNTabStyleFont.h"
#include "editors/style/CStylePublicFontHandle.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/docking/CUIMenuOwner.h"

#include "platform/gfx/Pen.h"

#include <memory>
#include <string>

class CUISelectButtom;
class CUIText;
class CUITreeCtrl;
struct TreeItem;

class CNDialogPublicStyle : public CUIDialogShadow, public CUIMenuOwner {
public:
    using FontMap = CStylePublicFontHandle::FontMap;

    static constexpr os::UINT kLabelId = 1260;
    static constexpr os::UINT kTreeId = 1261;
    static constexpr os::UINT kStateId = 1262;
    static constexpr os::UINT kFontTabId = 1263;
    static constexpr int kBodyWidth = 680;
    static constexpr int kBodyHeight = 400;
    static constexpr int kMarkerIcon = 0;
    static constexpr int kMarkerSelectedIcon = 2;
    static constexpr int kTagCount = 11;

    CNDialogPublicStyle(FontMap* loadMap, FontMap* hoverMap);
    ~CNDialogPublicStyle() override;

    void SetProjectScope() { projectScope_ = 1; }
    // The element kind code of a tag; 1 for any other text.
    static int TagKindCode(const std::wstring& tag);
    static const wchar_t* TagAt(int index);

    bool IsLoadState() const;
    FontMap* GetStateMap() const;
    CUITreeCtrl* GetTree() const { return tree_.get(); }
    CUISelectButtom* GetStateSelector() const { return state_.get(); }
    CNTabStyleFont& GetFontTab() { return fontTab_; }
    TreeItem* GetCurrentItem() const { return current_; }
    // Whether the item shows the marker of a stored style.
    static bool IsMarked(const TreeItem& item);
    void DeleteCurrent();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DrawContent(gfx::Graphics* g) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    bool IsMenuCommandEnabled(int id) const override;
    void OnMenuCommand(int id) override;

private:
    void FillTagTree(FontMap* map);
    void AddTagItem(const std::wstring& tag, const FontMap* map);
    const CFontStyle* GetCurrentFont() const;
    void ShowCurrent();
    void MarkCurrent(bool marked);
    void OnTreeClick();
    void OnStateChanged();
    void OnTreeRightClick();

    FontMap* loadMap_;
    FontMap* hoverMap_;
    int projectScope_ = 0;
    TreeItem* current_ = nullptr;
    std::unique_ptr<CUIText> label_;
    std::unique_ptr<CUITreeCtrl> tree_;
    std::unique_ptr<CUISelectButtom> state_;
    CStylePublicFontHandle handle_;
    CNTabStyleFont fontTab_;
    std::unique_ptr<gfx::Pen> separatorPen_;
};
