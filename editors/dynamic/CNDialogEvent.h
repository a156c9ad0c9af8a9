#pragma once
// The script handlers written on a page ("页面事件": its load handler) or
// on the last selected element ("元素事件": one handler per DOM event). The
// tree lists the on-events the target offers, marking those with a
// handler; a click loads one. OK stores the current item's handler in the
// model at once (not undoable) and marks the page modified; the popup of
// the tree deletes it.
#include <memory>
#include <string>

#include "editors/dynamic/ScriptEventPages.h"
#include "model/ScriptEventRecord.h"
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/docking/CUIMenuOwner.h"

class CElemeBaseAttrModel;
class CPageView;
class CUIEdit;
class CUIImageTextButton;
class CUIText;
class CUITabs;
class CUITextArea;
class CUITreeCtrl;
struct TreeItem;

class CNDialogEvent : public CUIDialogShadow, public CUIMenuOwner {
public:
    static constexpr os::UINT kLabelId = 1641;
    static constexpr os::UINT kTreeId = 1642;
    static constexpr os::UINT kNameId = 1643;
    static constexpr os::UINT kTabsId = 1644;
    // The four text areas take the ids after the tabs'.
    static constexpr os::UINT kAddFileId = 1649;
    static constexpr int kBodyWidth = 750;
    static constexpr int kBodyHeight = 400;
    // Icons of the tree, in the shared sheet's row of script events.
    static constexpr int kPlainIcon = 0;
    static constexpr int kPlainSelectedIcon = 1;
    static constexpr int kEventIcon = 2;
    static constexpr int kEventSelectedIcon = 3;
    static constexpr int kDeleteCommand = 3;

    explicit CNDialogEvent(CPageView* view);
    ~CNDialogEvent() override;

    static std::wstring DomEventName(const std::wstring& item);
    // Stylesheets, then scripts, a "%s;\r\n" line each.
    static std::wstring FormatReferencedFiles(const ScriptEventRecord& record);
    static void ParseReferencedFiles(const std::wstring& text, ScriptEventRecord& record);

    CElemeBaseAttrModel* GetElement() const { return element_; }
    CUITreeCtrl* Tree() const { return tree_.get(); }
    TreeItem* CurrentItem() const { return current_; }
    CUIEdit* NameEdit() const { return name_.get(); }
    CUITabs* Tabs() const { return pages_.tabs.get(); }
    CUITextArea* ScriptArea() const { return pages_.script.get(); }
    CUITextArea* GlobalArea() const { return pages_.global.get(); }
    CUITextArea* FilesArea() const { return pages_.files.get(); }
    CUITextArea* DescriptionArea() const { return pages_.description.get(); }
    CUIImageTextButton* AddFileButton() const { return pages_.addFile.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    // The tree's delete menu: an item with a stored handler.
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;

private:
    void CreateControls();
    void FillTree();
    void AddSourceItem(const wchar_t* item);
    // The handler of the item's DOM event, or null.
    const ScriptEventRecord* FindHandler(const TreeItem& item) const;
    void MarkItem(TreeItem& item, bool withHandler);
    void LoadEvent(const ScriptEventRecord* event);
    std::wstring Snapshot() const;
    void OnTreeClick();
    void OnTreeRightClick();
    void DeleteCurrent();
    void AddReferencedFile();
    bool SaveCurrentEvent();

    CPageView* view_;
    CElemeBaseAttrModel* element_ = nullptr;
    std::unique_ptr<CUIText> label_;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUITreeCtrl> tree_;
    ScriptEventPages pages_;
    TreeItem* current_ = nullptr;
    TreeItem* first_ = nullptr;
    std::wstring snapshot_;
};
