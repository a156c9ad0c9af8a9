/*
 * Gathers one candidate record from the controls and stores it only after its code has been
 * checked. OnInitDialog builds the fields and tabs and, for an edit, fills them; OnOK runs
 * BuildRecord, then SaveNew or SaveEdit, and both end in Finish. A null event_ means adding, a set
 * one editing, and the digest taken at opening tells whether an edit changed anything. The list of
 * sharers, the other events of the same class, is filled by ResolveSharedClass on the way and
 * handed by name to the store action.
 */
#include "editors/dynamic/CNDialogEventAdd.h"

#include "dynamic/ServerEventSignature.h"
#include "editors/DialogLookServices.h"
#include "editors/dynamic/CNTabEventFunction.h"
#include "generate/CLanBaseWrite.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/controls/CUIDropOption.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITabs.h"

namespace {

const wchar_t kAddTitle[] = L"添加页面事件";
const wchar_t kEditTitle[] = L"修改页面事件";
const wchar_t kConfigLabel[] = L"事件配置：";
const wchar_t kNoName[] = L"请填写事件名称";
const wchar_t kNameExistsHead[] = L"事件名称：\"";
const wchar_t kNameExistsTail[] = L"\"已经存在！";
const wchar_t kClassMissing[] = L"类“%s”不存在！请填写相关的逻辑和数据类";
const wchar_t kAskOverwriteClass[] = L"%s 类已经存在，确定要覆盖原有的类？";
const wchar_t kAskSave[] = L"确定要保存事件\"";
const wchar_t kAskEdit[] = L"确定要编辑事件\"";
const wchar_t kAskTail[] = L"\"？";
const wchar_t kCommonClass[] = L"common";
const wchar_t kSystemPrefix[] = L"sys_";

constexpr os::RECT kNameRect{10, 40, 690, 70};
constexpr os::RECT kMethodRect{10, 80, 240, 110};
constexpr os::RECT kConfigLabelRect{10, 120, 690, 140};
constexpr int kTabsTop = 145;
constexpr int kTabsSide = 10;
constexpr int kTabsAboveBottom = 60;
constexpr int kPageInset = 5;
constexpr int kLabelSize = 12;

// The format must contain "%s": without it find gives npos and replace throws std::out_of_range.
// One marker is replaced, so a "%s" inside the class name stays as typed.
std::wstring WithClass(const wchar_t* format, const std::wstring& className)
{
    std::wstring text = format;
    text.replace(text.find(L"%s"), 2, className);
    return text;
}

std::vector<std::wstring> NamesOf(const std::vector<ServerEventRecord*>& events)
{
    std::vector<std::wstring> names;
    for (const ServerEventRecord* event : events)
        names.push_back(event->name);
    return names;
}

std::wstring AreaText(const CUITextArea& area)
{
    std::wstring text;
    area.GetText(text);
    return text;
}

}

// writer_ is created from project_, which works because project_ is declared before it in the
// class. For a new event openedDigest_ stays empty and is not read, as SaveEdit runs only with an
// event.
CNDialogEventAdd::CNDialogEventAdd(ServerEventRecord* event)
    : event_(event), project_(StoreServices().GetCurrentProject()), writer_(CLanBaseWrite::Create(project_))
{
    if (event)
        openedDigest_ = ComputeDigest(*event);
}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// forward-declares them.
CNDialogEventAdd::~CNDialogEventAdd() = default;

std::wstring CNDialogEventAdd::ComputeDigest(const ServerEventRecord& event)
{
    return ServerEventDigest(event);
}

bool CNDialogEventAdd::OnInitDialog()
{
    SetTitle(event_ ? kEditTitle : kAddTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateFields();
    CreateTabs();
    // Comes last because LoadEvent writes into controls that CreateFields and CreateTabs have just
    // made.
    if (event_)
        LoadEvent();
    return result;
}

void CNDialogEventAdd::CreateFields()
{
    dialoglook::MakeEdit(name_, this, L"事件名称：", kNameRect, kNameId, CUIEdit::kText);
    dialoglook::MakeEdit(method_, this, L"请求类型：", kMethodRect, kMethodId, CUIEdit::kPickList);
    for (int method : {EventMethod::Get, EventMethod::Post, EventMethod::Load})
        method_->AddOption(EventMethodName(method), method, -1, -1);
    // A new event starts as LOAD; LoadEvent later replaces the choice with the stored request
    // type.
    method_->SelectOptionByValue(EventMethod::Load, false);
    // This label is no control: its rectangle is kept here and Draw paints the text into it.
    configLabel_ = kConfigLabelRect;
}

void CNDialogEventAdd::CreateTabs()
{
    const os::RECT content = GetClientRect();
    const int right = content.right - kTabsSide;
    const int bottom = content.bottom - kButtonBarHeight - kTabsAboveBottom + kCaptionHeight;
    tabs_ = std::make_unique<CUITabs>();
    tabs_->Create(this, {kTabsSide, kTabsTop, right, bottom}, kTabsId);
    const int width = right - kTabsSide;
    const int height = bottom - kTabsTop;
    // Page coordinates are relative to the tab control, not to the dialog, hence the width and
    // height without its origin. In a control 680 wide the pages run from 5 to 675.
    const os::RECT page{kPageInset, CUITabs::kTabHeight + kPageInset, width - kPageInset, height - kPageInset};
    function_ = std::make_unique<CNTabEventFunction>();
    function_->Create(tabs_.get(), page, kFunctionTabId);
    tabs_->AddTab(L"函数", function_.get());
    auto addArea = [&](std::unique_ptr<CUITextArea>& slot, const wchar_t* title, os::UINT id) {
        slot = std::make_unique<CUITextArea>();
        slot->Create(tabs_.get(), page, id);
        tabs_->AddTab(title, slot.get());
    };
    addArea(logic_, L"逻辑脚本", kLogicId);
    addArea(data_, L"数据脚本", kDataId);
    addArea(description_, L"描述", kDescriptionId);
}

void CNDialogEventAdd::LoadEvent()
{
    name_->SetText(event_->name, false);
    method_->SelectOptionByValue(event_->requestType, false);
    logic_->SetText(event_->logicScript);
    data_->SetText(event_->dataScript);
    description_->SetText(event_->description);
    function_->Load(*event_);
}

void CNDialogEventAdd::Draw(gfx::Graphics* g)
{
    // The base draws first, so the label lies on top of what it paints.
    CUIDialogShadow::Draw(g);
    const gfx::Font font(dialoglook::UiFace(), float(kLabelSize));
    const gfx::RectF where{float(configLabel_.left), float(configLabel_.top),
                           float(configLabel_.right - configLabel_.left), float(configLabel_.bottom - configLabel_.top)};
    g->DrawString(kConfigLabel, font, where, gfx::StringFormat::GenericTypographic(), bodyTextBrush_);
}

bool CNDialogEventAdd::Refuse(const std::wstring& text, CUIEdit* edit)
{
    AppServices().ShowAlert(text, os::kPromptOk);
    if (edit)
        edit->SetFocus();
    return false;
}

void CNDialogEventAdd::OnOK()
{
    if (!project_)
        return;
    ServerEventRecord record;
    std::vector<ServerEventRecord*> sharers;
    // A false result leaves the dialog open with everything the user typed, and nothing has been
    // stored yet.
    if (!BuildRecord(record, sharers))
        return;
    if (event_)
        SaveEdit(record, sharers);
    else
        SaveNew(record, sharers);
}

bool CNDialogEventAdd::BuildRecord(ServerEventRecord& record, std::vector<ServerEventRecord*>& sharers)
{
    const std::wstring name = name_->GetText();
    if (name.empty())
        return Refuse(kNoName, name_.get());
    if (!function_->Validate())
        return false;
    // Names are looked up and stored in lower case, so "Login" collides with "login". An edit
    // skips this test, since its own unchanged name would be found.
    if (!event_ && project_->FindServerEvent(LowerCaseAZ(name)))
        return Refuse(kNameExistsHead + name + kNameExistsTail, nullptr);
    record.name = LowerCaseAZ(name);
    record.className = TrimText(function_->GetClassName());
    record.mainFunction = TrimText(function_->GetMainFunction());
    // A main function with this prefix is lower-cased as a whole; other names keep their letter
    // case.
    if (StartsWith(record.mainFunction, kSystemPrefix, true))
        record.mainFunction = LowerCaseAZ(record.mainFunction);
    record.logicScript = TrimText(AreaText(*logic_));
    record.dataScript = TrimText(AreaText(*data_));
    record.description = AreaText(*description_);
    // Must run before the code check below, because it may empty the data script and the check has
    // to see the record as it will be stored.
    if (!ResolveSharedClass(record, sharers))
        return false;
    if (!CheckEventCode(*writer_, record, record.className, record.mainFunction, L""))
        return false;
    record.identifier = NewGuidId();
    const CUIDropOption* method = method_->GetSelectedOption();
    // Without a selected option the request type falls back to LOAD, the same default CreateFields
    // sets.
    record.requestType = method ? method->value : EventMethod::Load;
    record.author = StoreServices().GetConfig().authorName;
    // The parameters are copied by value, so the record does not depend on the objects the
    // function tab holds.
    for (const auto& param : function_->GetParams())
        record.parameters.push_back(*param);
    return true;
}

// Decides whose code counts when several events name one class. With no logic script the class
// must exist in another event and that code is used; with a logic script the other events' code is
// to be overwritten, after asking. The class "common", in any letter case, and an empty class name
// take no part in this.
bool CNDialogEventAdd::ResolveSharedClass(ServerEventRecord& record, std::vector<ServerEventRecord*>& sharers)
{
    const std::wstring& className = record.className;
    if (className.empty() || IsSameTextNoCase(className, kCommonClass))
        return true;
    // The edited event is excluded by its identifier, otherwise it would count as a sharer of its
    // own class.
    sharers = FindClassSharers(*project_, className, event_ ? event_->identifier : std::wstring());
    if (record.logicScript.empty()) {
        if (sharers.empty())
            return Refuse(WithClass(kClassMissing, className), nullptr);
        // The event uses the code the other events of its class hold.
        if (!CheckEventCode(*writer_, *sharers.front(), className, record.mainFunction, L""))
            return false;
        // Nothing is overwritten in this case, so no sharers go to the store action, and a typed
        // data script is dropped along with the missing logic script.
        sharers.clear();
        record.dataScript.clear();
        return true;
    }
    if (sharers.empty())
        return true;
    if (AppServices().ShowAlert(WithClass(kAskOverwriteClass, className), os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return false;
    // Each sharer's own main function must exist in the new code, or overwriting would leave that
    // event naming a function that is gone. If "login" uses Check and the new code lacks it, the
    // message names "login" and saving stops.
    for (const ServerEventRecord* sharer : sharers)
        if (!CheckEventCode(*writer_, record, sharer->className, sharer->mainFunction, sharer->name))
            return false;
    return true;
}

void CNDialogEventAdd::SaveNew(const ServerEventRecord& record, const std::vector<ServerEventRecord*>& sharers)
{
    if (AppServices().ShowAlert(kAskSave + record.name + kAskTail, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    Finish(AddServerEvent(*project_, record, NamesOf(sharers)), record.name);
}

void CNDialogEventAdd::SaveEdit(const ServerEventRecord& record, const std::vector<ServerEventRecord*>& sharers)
{
    // An unchanged event closes as Cancel, with no question and no write.
    if (IsSameTextNoCase(ComputeDigest(record), openedDigest_)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    if (AppServices().ShowAlert(kAskEdit + record.name + kAskTail, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // The old name goes along with the new record so that a rename, say from "a" to "b", can still
    // find the event stored under "a".
    Finish(ChangeServerEvent(*project_, event_->name, record, NamesOf(sharers)), record.name);
}

void CNDialogEventAdd::Finish(const EventActionResult& result, const std::wstring& name)
{
    if (result.outcome != EventActionOutcome::Done) {
        if (!result.message.empty())
            Refuse(result.message, nullptr);
        return;
    }
    // Looked up again by the new name, because after a rename the earlier pointer no longer stands
    // for the stored event. Both members are set before closing, as the caller reads them
    // afterwards.
    event_ = project_->FindServerEvent(name);
    eventName_ = name;
    CUIDialogShadow::OnOK();
}
