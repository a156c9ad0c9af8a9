#pragma once
// Adds an event to the project's JavaScript event library or edits one:
// its name, script, global script, the site files it needs and a
// description. A new event enters the library only on OK; an edit is
// copied into the stored event. Either way the project file is written.
#include <memory>
#include <string>

#include "editors/dynamic/ScriptEventPages.h"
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
    // The four text areas take the ids after the tabs'.
    static constexpr os::UINT kAddFileId = 1627;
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

private:
    void LoadEvent();
    void AddReferencedFile();

    ScriptEventRecord* event_;
    std::unique_ptr<CUIEdit> name_;
    ScriptEventPages pages_;
};
