#pragma once
// Adds an event to the project's JavaScript event library or edits one:
// its name, script, global script, the site files it needs and a
// description. A new event enters the library only on OK; an edit is
// copied into the stored event. Either way the project file is written.
#include <memory>
#include <string>

#include "model/ScriptEventRecord.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;
class CUIImageTextButton;
class CUITabs;
class CUITextArea;

class CNDialogJsEventAdd : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1621;
    static constexpr os::UINT kTabsId = 1622;
    static constexpr os::UINT kScriptId = 1623;
    static constexpr os::UINT kGlobalId = 1624;
    static constexpr os::UINT kFilesId = 1625;
    static constexpr os::UINT kDescriptionId = 1626;
    static constexpr os::UINT kAddFileId = 1627;
    static constexpr int kFilesTab = 2;
    static constexpr int kBodyWidth = 650;
    static constexpr int kBodyHeight = 400;

    // event: the stored library event to edit, or null for a new one.
    explicit CNDialogJsEventAdd(ScriptEventRecord* event);
    ~CNDialogJsEventAdd() override;

    // A new record of the fields as they stand (author, time and a new id
    // included); false after telling the user what is missing.
    bool ReadControls(ScriptEventRecord& record);
    // Whether the record read from the fields leaves the event as it was.
    static bool IsUnchanged(const ScriptEventRecord& read, const ScriptEventRecord& event);

    CUIEdit* NameEdit() const { return name_.get(); }
    CUITabs* Tabs() const { return tabs_.get(); }
    CUITextArea* ScriptArea() const { return script_.get(); }
    CUITextArea* GlobalArea() const { return global_.get(); }
    CUITextArea* FilesArea() const { return files_.get(); }
    CUITextArea* DescriptionArea() const { return description_.get(); }
    CUIImageTextButton* AddFileButton() const { return addFile_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void CreateTabs();
    void CreateAddButton();
    void LoadEvent();
    void AddReferencedFile();
    bool SaveEdit(const ScriptEventRecord& read);
    bool SaveNew(const ScriptEventRecord& read);

    ScriptEventRecord* event_;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUITabs> tabs_;
    std::unique_ptr<CUITextArea> script_;
    std::unique_ptr<CUITextArea> global_;
    std::unique_ptr<CUITextArea> files_;
    std::unique_ptr<CUITextArea> description_;
    std::unique_ptr<CUIImageTextButton> addFile_;
};
