#pragma once
// The docked pane "图层": the active page's elements as a tree of layers,
// each item labelled by name, tag, id, class and style marks, with an icon
// by kind and badges for hidden, locked, block-selected and data-bound
// elements. Selecting items selects their elements on the canvas; the hub
// tells the pane what the canvas and the undo steps changed.
#include "model/CElementList.h"
#include "uikit/controls/CUITreeCtrl.h"
#include "uikit/docking/CUIDockPane.h"

#include <string>
#include <unordered_map>
#include <vector>

class CElemeBaseAttrModel;
class CPageView;
class LayerPaneHost;

class CUILayer : public CUIDockPane {
public:
    static constexpr os::UINT kPaneId = 15613;
    static constexpr os::UINT kTreeId = 15327;
    // Cells of the icon sheet's layer row: normal / selected icons by kind,
    // then the badges.
    enum Icon : int {
        kIconImage = 0,
        kIconOther = 1,
        kIconLink = 2,
        kIconForm = 3,
        kIconInput = 4,
        kSelectedOffset = 12,
        kIconTemplate = 23,
        kIconTemplateSelected = 24,
        kIconContainer = 26,
        kIconContainerSelected = 27,
        kBadgeLocked = 10,
        kBadgeHidden = 11,
        kBadgeBound = 22,
        kBadgeBlockSelect = 25,
    };

    using ElementVector = std::vector<CElemeBaseAttrModel*>;

    CUILayer();
    ~CUILayer() override;

    void SetHost(LayerPaneHost* host) { host_ = host; }

    static std::wstring BuildLabel(const CElemeBaseAttrModel& element, int index);
    static int GetItemIcon(const CElemeBaseAttrModel& element);
    static int GetItemSelectedIcon(const CElemeBaseAttrModel& element);
    static std::vector<int> BadgesOf(const CElemeBaseAttrModel& element);

    // The hub's operations (null lists stand for the canvas selection).
    void LoadPage(CPageView* view);
    void SelectElements(const ElementVector* list);
    void RefreshElements(const ElementVector* list);
    void RemoveElements(const ElementVector* list);
    // Re-reads the current page's tree.
    void RebuildTree();
    void RelabelElement(const std::wstring& id);
    void RefreshBadges(const CElemeBaseAttrModel& element);
    void ReloadList(const ElementVector& list);
    void ReinsertElement(CElemeBaseAttrModel& element);
    void InsertElement(CElemeBaseAttrModel& element, const CElementList& siblings);
    void ExpandItem(const std::wstring& id);

    CUITreeCtrl& Tree() { return tree_; }
    CPageView* View() const { return view_; }
    TreeItem* ItemOf(const std::wstring& id) const;
    const std::unordered_map<std::wstring, TreeItem*>& Index() const { return index_; }
    int TreeHeight() const { return treeHeight_; }

    void CreateContent() override;
    void SetExpanded(bool expand) override;
    void LayoutContent() override;
    bool StretchFirst() override { return state_ == kExpanded; }
    void SetResizeEdges(int edges, int live) override;
    bool MoveTo(int x, int y, int cx, int cy) override;
    bool PreTranslateMessage(os::MSG* msg) override;

protected:
    void OnContextMenu(os::HWND window, os::POINT screen) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    TreeItem* AddItem(CElemeBaseAttrModel& element, int index);
    void AddElements(const CElementList& list, TreeItem* parent);
    void SetItemBadges(const CElemeBaseAttrModel& element, TreeItem& item) const;
    void ForgetSubtree(const CElemeBaseAttrModel& element);
    void ClearAll();
    ElementVector ListOrSelection(const ElementVector* list) const;
    const CElementList& SiblingsOf(const CElemeBaseAttrModel& element) const;
    void RevealSelection();
    void SelectOnCanvas();
    void OnDoubleClick();
    void ForwardKey(os::UINT message, os::WPARAM key, os::LPARAM data) const;
    void Relayout();
    // Labels that name an unnamed element by its place among its siblings
    // follow an insert, a move or a removal, as a reload would give them.
    void RelabelItems(const std::vector<TreeItem*>& items);

    CUITreeCtrl tree_;
    CPageView* view_ = nullptr;
    std::unordered_map<std::wstring, TreeItem*> index_;
    int treeHeight_ = 0;
    LayerPaneHost* host_ = nullptr;
};
