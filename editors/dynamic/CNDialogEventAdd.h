#pragma once
// Adds or edits a server event: its name, request type, the class and main
// function with the request parameters (function tab), the logic and data
// class code and a description. Nothing is stored until the project's own
// code writer finds the class and the public function in the code; events
// naming the same class share its code. On OK the event is in the
// project's server-event map and the project file is written.
#include <memory>
#include <string>
#include <vector>

#include "dynamic/EventActions.h"
#include "store/ServerEventRecord.h"
#include "uikit/base/CUIDialogShadow.h"

class CLanBaseWrite;
class CNTabEventFunction;
class CProjectModel;
class CUIEdit;
class CUITabs;
class CUITextArea;

class CNDialogEventAdd : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1601;
    static constexpr os::UINT kMethodId = 1602;
    static constexpr os::UINT kTabsId = 1603;
    static constexpr os::UINT kFunctionTabId = 1604;
    static constexpr os::UINT kLogicId = 1605;
    static constexpr os::UINT kDataId = 1606;
    static constexpr os::UINT kDescriptionId = 1607;
    static constexpr int kBodyWidth = 700;
    static constexpr int kBodyHeight = 620;

    // event: the stored event to edit, or null for a new one.
    explicit CNDialogEventAdd(ServerEventRecord* event);
    ~CNDialogEventAdd() override;

    // After OK: the saved event's lower-case name.
    const std::wstring& GetEventName() const { return eventName_; }
    // The stored event that was edited; after a rename the new record.
    ServerEventRecord* GetEditedEvent() const { return event_; }

    // Whether the record's code holds the class (logic and data layer) and
    // the public function, as the writer's scans find them; shows the
    // reason otherwise, prefixed with the event named by context. Names
    // that are no identifiers are refused before any scan.
    static bool CheckEventCode(CLanBaseWrite& writer, const ServerEventRecord& record, const std::wstring& className,
                               const std::wstring& function, const std::wstring& context);
    // Every stored event whose class is className (any letter case) and
    // whose key is not excludedKey, in the map's order.
    static std::vector<ServerEventRecord*> FindClassSharers(CProjectModel& project, const std::wstring& className,
                                                            const std::wstring& excludedKey);

    CUIEdit* NameEdit() const { return name_.get(); }
    CUIEdit* MethodEdit() const { return method_.get(); }
    CUITabs* Tabs() const { return tabs_.get(); }
    CNTabEventFunction* FunctionTab() const { return function_.get(); }
    CUITextArea* LogicArea() const { return logic_.get(); }
    CUITextArea* DataArea() const { return data_.get(); }
    CUITextArea* DescriptionArea() const { return description_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void Draw(gfx::Graphics* g) override;

private:
    // What the editor edits, as one digest: equal digests mean no change.
    static std::wstring ComputeDigest(const ServerEventRecord& event);
    void CreateFields();
    void CreateTabs();
    void LoadEvent();
    // Shows the text, puts the focus into the edit and gives false.
    bool Refuse(const std::wstring& text, CUIEdit* edit);
    // Steps up to the record the user means; false keeps the dialog open.
    bool BuildRecord(ServerEventRecord& record, std::vector<ServerEventRecord*>& sharers);
    bool ResolveSharedClass(ServerEventRecord& record, std::vector<ServerEventRecord*>& sharers);
    void SaveNew(const ServerEventRecord& record, const std::vector<ServerEventRecord*>& sharers);
    void SaveEdit(const ServerEventRecord& record, const std::vector<ServerEventRecord*>& sharers);
    // Ends the dialog on the stored event when the action was done.
    void Finish(const EventActionResult& result, const std::wstring& name);

    ServerEventRecord* event_;
    CProjectModel* project_;
    std::unique_ptr<CLanBaseWrite> writer_;
    std::wstring openedDigest_;
    std::wstring eventName_;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUIEdit> method_;
    std::unique_ptr<CUITabs> tabs_;
    std::unique_ptr<CNTabEventFunction> function_;
    std::unique_ptr<CUITextArea> logic_;
    std::unique_ptr<CUITextArea> data_;
    std::unique_ptr<CUITextArea> description_;
    os::RECT configLabel_{};
};
