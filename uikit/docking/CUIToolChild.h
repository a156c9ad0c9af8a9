#pragma once
// The tool box: a narrow column of canvas tools with a "更多" button below.
// It lives in the small floating palette next to the canvas (docked at its
// place or moved freely) or pinned as a 50-pixel column at the main
// window's left. A chosen tool goes to the active canvas through the main
// window; the placement persists in the layout store.
#include "uikit/base/CUControls.h"
#include "uikit/controls/CUIButImage.h"
#include "uikit/controls/CUIDropOption.h"

#include <memory>
#include <vector>

class CUIDrop;
class CUITools;

class CUIToolChild : public CUControls {
public:
    enum Placement : int { kInPalette = 0, kFloatingPalette = 1, kPinned = 2 };
    enum MoreValue : int { kMoreHide = 0, kMorePin = 1, kMoreFix = 2, kMoreFloat = 3 };
    static constexpr os::UINT kId = 15617;
    static constexpr os::UINT kToolListId = 19875;
    static constexpr os::UINT kMoreId = 19876;
    static constexpr int kColumnWidth = 50;
    static constexpr int kHeaderHeight = 85;
    static constexpr int kButtonSize = 40;
    static constexpr int kToolRow = 100;
    static constexpr int kMoreRow = 130;
    static constexpr int kMenuRow = 260;

    CUIToolChild();
    ~CUIToolChild() override;

    bool Create(os::CWnd* parent);
    int GetDockType() const { return type_; }
    bool IsShown() const { return hidden_ == 0; }
    os::POINT GetPosition() const { return {px_, py_}; }
    void SetPalette(CUITools* palette) { palette_ = palette; }

    void HideTools();
    void ShowTools();
    void PinToMainWindow();
    void UnpinToPalette();
    void FloatTools();
    void ApplyPinned(int height);
    void SelectTool(int value);
    void SaveLayout() override;
    void Draw(gfx::Graphics* g) override;

    CUIButImage& ToolList() { return tools_; }
    CUIButImage& MoreButton() { return more_; }
    const std::vector<CUIDropOption>& MoreOptions() const { return moreOptions_; }
    CUIDrop* MoreList() const { return moreList_.get(); }

protected:
    void OnSize(int width, int height) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void FillLists();
    void RebuildMoreOptions();
    void LayOut();
    void OnButtonClicked(const CUIButImage* list);
    void OpenMoreList();
    void CloseMoreList();
    void OnMoreResult(os::WPARAM chosen);
    // Leaves the pinned column for the palette with the placement; throws
    // the failure text when there is no palette.
    void MoveToPalette(int type, const wchar_t* failure);
    void TellPalette(os::WPARAM show, os::LPARAM layOut) const;
    void Relayout() const;
    os::COLORREF ListBack() const;

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    CUIButImage tools_;
    CUIButImage more_;
    std::vector<CUIDropOption> moreOptions_;
    std::unique_ptr<CUIDrop> moreList_;
    int type_ = kInPalette;
    int hidden_ = 0;
    std::unique_ptr<gfx::Pen> borderPen_;
    CUITools* palette_ = nullptr;
    int px_ = 40;
    int py_ = 75;
};
