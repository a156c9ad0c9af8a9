#pragma once
// The docked pane "页面组件": the data bindings, server events, script
// events and global fields of the active page, or the binding, preset
// fields and server events of the element selected on its canvas. The pane
// edits the page record, the element and the bindings in place and marks
// the page modified; none of its edits is undoable.
#include "platform/os/UserPrompt.h"
#include "uikit/controls/CUITreeCtrl.h"
#include "uikit/docking/CUIDockPane.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CElemeBaseAttrModel;
class CPageView;
class CProjectModel;
class PageModulePaneHost;
struct CDataSourceBinding;
struct CPageData;
struct EventPropertyRecord;
struct ScriptEventRecord;
struct ServerEventRecord;

class CUIPageModule : public CUIDockPane, public CUIMenuOwner {
public:
    static constexpr os::UINT kPaneId = 15612;
    static constexpr os::UINT kTreeId = 180122;
    // The page-component menu's commands.
    enum Command : int {
        kAddSource = 33052,
        kAddDetail = 33053,
        kAddSingle = 33054,
        kAddList = 33055,
        kShowData = 33060,
        kHideData = 33061,
        kEdit = 33062,
        kDelete = 33063,
        kOpen = 33065,
        kServerEvents = 33073,
        kPresetFields = 33083,
        kGlobalFields = 33084,
        kScriptEvents = 33145,
    };
    // What an item shows (kept in the item's sort key).
    enum Tag : int {
        kTagBinding = 1,
        kTagPageEvent = 2,
        kTagPresetFields = 3,
        kTagGlobalFields = 4,
        kTagElementEvent = 5,
        kTagScriptEvent = 6,
        kTagElementRoot = 111,
        kTagPageRoot = 112,
    };

    CUIPageModule();
    ~CUIPageModule() override;

    void SetHost(PageModulePaneHost* host) { host_ = host; }

    static std::wstring BindingLabel(const CDataSourceBinding& binding, const CProjectModel* project);
    static std::wstring EventText(const EventPropertyRecord& reference, bool script);

    // The hub's operations.
    void SetElement(CElemeBaseAttrModel* element);
    void SetPage(CPageView* view);
    void AttachServerEvent(const ServerEventRecord& event);
    void DetachServerEvent(const ServerEventRecord& event);
    void AttachJsEvent(const ScriptEventRecord& event);
    void DetachJsEvent(const ScriptEventRecord& event);

    // Adding a binding: a new one of that mode, or null after telling why
    // none may be added; once the data-source picker confirmed it, the pane
    // takes it in.
    std::unique_ptr<CDataSourceBinding> BeginBinding(int mode);
    void AttachBinding(std::unique_ptr<CDataSourceBinding> binding);


    CUITreeCtrl& Tree() { return tree_; }
    TreeItem* PageRoot() const { return pageRoot_; }
    TreeItem* ElementRoot() const { return elementRoot_; }
    CPageView* View() const { return view_; }
    // The binding or event reference an item leads to, or null.
    CDataSourceBinding* BindingOf(const TreeItem& item) const;
    EventPropertyRecord* ReferenceOf(const TreeItem& item) const;

    void CreateContent() override;
    void SetExpanded(bool expand) override;
    void LayoutContent() override;
    int GetDefaultHeight() override { return 300; }
    // Keeps the width the user dragged to.
    void ResizeWidth(int width) override { width_ = width; }
    void SetResizeEdges(int edges, int live) override;
    bool MoveTo(int x, int y, int cx, int cy) override;

protected:
    void OnContextMenu(os::HWND window, os::POINT screen) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;

private:
    CPageData* ShownPage() const;
    CProjectModel* Project() const;
    TreeItem* AddItem(TreeItem* root, int tag, const std::wstring& text, int icon, const std::wstring& key);
    TreeItem* AddBindingItem(TreeItem* root, const CDataSourceBinding& binding);
    void AddPageItems(CPageData& page);
    void AddElementItems(CElemeBaseAttrModel& element);
    void DeleteItem(TreeItem* item);
    void AddPresetFieldsItem();
    void AddGlobalFieldsItem();
    TreeItem* FindTagItem(TreeItem* root, int tag) const;
    TreeItem* FirstItemOf(const TreeItem* root, int tag, const std::wstring& key) const;
    bool IsRoot(const TreeItem* item) const;
    bool IsPageItem(const TreeItem* item) const { return pageItems_.count(const_cast<TreeItem*>(item)) != 0; }
    bool HasSourceBinding() const;
    std::wstring BindingKey(const CDataSourceBinding& binding) const;
    void MarkModified() const;
    void SetProjectChanged() const;
    void Relayout();
    os::PromptAnswer Tell(const std::wstring& text, bool withCancel) const;

    void OpenItem();
    void AddBinding(int mode);
    void EditItem();
    void EditBinding(TreeItem& item);
    void OpenEvent(TreeItem& item);
    void OpenBinding(TreeItem& item);
    void DeleteSelected();
    void DeleteEventItem(TreeItem& item);
    void DeleteBindingItem(TreeItem& item);
    void ShowData();
    void HideData();
    void ChooseServerEvents();
    // The preview's values: the first sample row of every page binding,
    // later bindings winning.
    std::map<std::wstring, std::wstring> PreviewMap() const;
    void EditPresetFields(bool addItem);
    void EditGlobalFields(bool fromItem);
    void ChooseScriptEvents();

    CUITreeCtrl tree_;
    TreeItem* pageRoot_ = nullptr;
    TreeItem* elementRoot_ = nullptr;
    CElemeBaseAttrModel* element_ = nullptr;
    CPageData* page_ = nullptr;
    // The view of the page shown, or of the element's page.
    CPageView* view_ = nullptr;
    std::wstring lastElementId_;
    std::wstring lastPageName_;
    const CPageData* lastPage_ = nullptr;
    std::set<TreeItem*> pageItems_;
    PageModulePaneHost* host_ = nullptr;
};
