#pragma once
// The header bar across the top of the main window: three strips of large
// icon-and-text items (page actions, style aspects, effects), the new and
// alignment drop lists, item states that follow the active page and its
// selection, and the element commands of the top command strip.
#include "shell/CHubPanel.h"
#include "uikit/base/CUControls.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/controls/CUIDropOption.h"
#include "uikit/controls/CUITxtIcoButtom.h"
#include "uikit/controls/TxtIcoEvent.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

class CPageView;

class CUIHead : public CUControls, public CHubPanel {
public:
    static constexpr os::UINT kId = 0x3E73;
    static constexpr int kStripCount = 3;
    static constexpr std::array<os::UINT, kStripCount> kStripIds{0x4D1E, 0x4D1F, 0x4D20};
    static constexpr int kStripsLeft = 250;
    static constexpr int kItemWidth = 56;
    static constexpr int kStripHeight = 50;
    static constexpr int kBarHeight = 55;
    // Sent to the active canvas.
    static constexpr os::UINT kSaveRequest = 0x19F1;
    static constexpr os::LPARAM kSaveRequestCode = 83;
    static constexpr os::UINT kAlignQuery = 0x142A;
    static constexpr os::UINT kAlignCommand = 0x142B;
    // Option values of the new list.
    static constexpr int kNewFile = 0;
    static constexpr int kNewProject = 1;

    enum ItemId : int {
        kItemNew = 0,
        kItemSave = 1,
        kItemPreview = 2,
        kItemGenerate = 3,
        kItemLayout = 4,
        kItemEvents = 5,
        kItemLock = 6,
        kItemHide = 7,
        kItemFont = 8,
        kItemBackground = 9,
        kItemBorder = 10,
        kItemPadding = 11,
        kItemMargin = 12,
        kItemPosition = 13,
        kItemScript = 14,
        kItemAnimation = 15,
        kItemShadow = 16,
        kItemRadius = 17,
        kItemSkew = 18,
        kItemTransition = 19,
        kItemRotate = 22,
        kItemScale = 23,
        kItemTranslate = 24,
    };

    CUIHead();
    ~CUIHead() override;

    bool Create(os::CWnd* parent, const os::RECT& rect);

    // Strip widths, gap and collapse list for a client width.
    void ComputeLayout(int width);
    bool IsItemShown(int id) const;
    const std::vector<int>& Collapsed() const { return collapsed_; }
    int StripWidth(os::UINT stripId) const;
    int Gap() const { return gap_; }

    // Every item's enabled state from the active page and its selection;
    // the unbuilt items stay disabled.
    void RefreshItemStates();
    // The states the page and its selection give, before unbuilt items are
    // taken out; not repainted.
    void ComputeItemStates();
    // The element commands of the top command strip; other ids do nothing.
    void RunCommand(int id);

    // Where an item sits: its strip and its index there (-1, -1 unknown).
    struct ItemPlace {
        int strip = -1;
        int index = -1;
    };
    static ItemPlace PlaceOf(int id);
    CUITxtIcoButtom& Strip(int index) { return strips_[index]; }
    // False for an unknown id.
    bool IsItemEnabled(int id) const;
    const CUIDrop* OpenList() const { return openList_; }
    const CUIDrop* NewList() const { return newList_.get(); }
    const CUIDrop* AlignList() const { return alignList_.get(); }
    const std::vector<CUIDropOption>& AlignOptions() const { return alignOptions_; }

    int OnHubNotice(HubAction action, HubArgument& argument) override;
    os::HWND HubWindow() const override { return m_hWnd; }

protected:
    void OnPaint() override;
    void OnSize(int width, int height) override;
    void DrawGDI(gfx::DC& dc) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void SetItemEnabled(int id, bool enabled);
    void SetStripEnabled(int strip, bool enabled);
    void RepaintStrips();

    void BuildStrips();
    void Relayout();
    os::RECT StripRect(int strip, int left) const;

    void OnItemEvent(const TxtIcoEvent& event);
    void RunItemAction(int id);
    void OnDropResult(bool chosen, CUIDrop* list);
    os::POINT ItemPointToClient(const TxtIcoEvent& event) const;
    void ShowNewList(const TxtIcoEvent& event);
    void ShowAlignList(const TxtIcoEvent& event);
    void QueryAlignStates();
    void CloseOpenList();
    // Leaving the strip keeps the open list only for a pointer now on it.
    bool PointerOnOpenList() const;
    // A fresh list window; the old one, hidden, goes.
    CUIDrop& RenewList(std::unique_ptr<CUIDrop>& list);

    void SavePage();
    void PreviewPage();
    void RegenerateSite();
    void ToggleLockHide(bool hide);
    // The script handlers of the page, or of the element selected last.
    void ShowEventDialog();
    // The transitions of the element selected last; nothing without one.
    void ShowTransitionDialog();
    void ShowAnimationDialog();

    std::array<CUITxtIcoButtom, kStripCount> strips_;
    std::vector<int> collapsed_;
    std::map<os::UINT, int> stripWidth_;
    int gap_ = 0;
    int width_ = 0;
    bool built_ = false;
    std::vector<CUIDropOption> newOptions_;
    std::vector<CUIDropOption> alignOptions_;
    std::unique_ptr<CUIDrop> newList_;
    std::unique_ptr<CUIDrop> alignList_;
    CUIDrop* openList_ = nullptr;
};
