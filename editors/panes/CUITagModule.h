#pragma once
// The docked pane "标签组件": the components a user can drop into a page as
// thumbnails with titles, the project's template pages under "本地" and its
// plug-in components under "组件". A click hands the component to the
// active page view. The pane owns only its list items.
#include "uikit/controls/CUIImageDropList.h"
#include "uikit/docking/CUIDockPane.h"

#include <map>
#include <string>

struct CTemplateRecord;

class CUITagModule : public CUIDockPane {
public:
    static constexpr os::UINT kPaneId = 15611;
    static constexpr os::UINT kListId = 15245;
    static constexpr int kLocalGroup = 0;
    static constexpr int kSharedGroup = 1;
    // What an item shows: a template page of the project or a plug-in.
    static constexpr int kKindLocal = 1;
    static constexpr int kKindShared = 2;
    static constexpr int kMinHeight = 300;

    CUITagModule();
    ~CUITagModule() override;

    // The hub's operations.
    void Reload();
    void ClearAll();
    void AddLocal(const std::wstring& name);
    void RemoveLocal(const std::wstring& name);
    void RebindLocal(const std::wstring& name);
    void AddShared(const std::wstring& name);
    void RemoveShared(const std::wstring& name);

    CUIImageDropList& List() { return list_; }
    CUIImageDropItem* ItemOf(const CTemplateRecord* record) const;

    void CreateContent() override;
    void SetExpanded(bool expand) override;
    void LayoutContent() override;
    void ResizeHeight(int height) override;
    void SetResizeEdges(int edges, int live) override;
    bool MoveTo(int x, int y, int cx, int cy) override;
    void RefreshContent();

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void LoadLocal();
    void LoadShared();
    void EnsureGroup(int groupId);
    CUIImageDropItem* MakeItem(CTemplateRecord& record, const std::wstring& key, int kind, const std::wstring& path,
                               bool loadThumbnail);
    void DropItem(const CTemplateRecord* record);
    void OnItemClicked(const CUIImageDropItem& item);

    CUIImageDropList list_;
    std::map<const CTemplateRecord*, CUIImageDropItem*> itemsByRecord_;
    std::map<std::wstring, CUIImageDropItem*> localItemsByName_;
};
