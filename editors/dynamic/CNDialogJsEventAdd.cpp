/*
 * Edits one script event in a form and stores it through the project's event actions. LoadEvent
 * copies an existing event into the controls; on OK, ReadControls builds a separate record from
 * them, so the stored event stays untouched until the input is complete, differs from the stored
 * one and is confirmed. AddScriptEvent or ChangeScriptEvent then does the storing. A null event_
 * means a new event throughout.
 */
#include "editors/dynamic/CNDialogJsEventAdd.h"

#include "dynamic/EventActions.h"
#include "dynamic/ScriptEventFiles.h"
#include "editors/DialogLookServices.h"
#include "editors/dynamic/ReferencedFilePicker.h"
#include "model/CAppServices.h"
#include "model/helpers/DateHelpers.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitleNew[] = L"新建JavaScript事件";
const wchar_t kTitleEdit[] = L"编辑JavaScript事件";
const wchar_t kNoName[] = L"请填写事件名称!";
const wchar_t kNoScript[] = L"请填写事件脚本！";
const wchar_t kAskSave[] = L"确定要保存事件\"";
const wchar_t kAskEdit[] = L"确定要编辑事件\"";
const wchar_t kAskTail[] = L"\"？";

constexpr os::RECT kNameRect{10, 38, 640, 95};
constexpr os::RECT kTabsRect{10, 105, 640, 340};
constexpr int kNameLabelGap = 15;

}

CNDialogJsEventAdd::CNDialogJsEventAdd(ScriptEventRecord* event) : event_(event) {}

CNDialogJsEventAdd::~CNDialogJsEventAdd() = default;

bool CNDialogJsEventAdd::OnInitDialog()
{
    SetTitle(event_ ? kTitleEdit : kTitleNew);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    dialoglook::MakeEdit(name_, this, L"事件名称：", kNameRect, kNameId, CUIEdit::kText);
    name_->SetLabel(L"事件名称：", kNameLabelGap, CUIEdit::kLabelAbove);
    pages_.Create(this, kTabsRect, kTabsId);
    pages_.CreateAddButton(this, OkRect(), kAddFileId, dialoglook::UiFace());
    if (event_)
        LoadEvent();
    return result;
}

void CNDialogJsEventAdd::LoadEvent()
{
    name_->SetText(event_->name, false);
    pages_.global->SetText(event_->globalScript);
    // Formatted with the same true that ReadControls passes to ParseReferencedFiles; keep the two
    // in step so that an untouched list reads back as it was.
    pages_.files->SetText(FormatReferencedFiles(*event_, true));
    pages_.script->SetText(event_->script);
    pages_.description->SetText(event_->description);
}

os::LRESULT CNDialogJsEventAdd::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::TabActivated:
        pages_.OnTabActivated(int(wParam));
        return 1;
    // The sender is not examined: every ButtonClicked counts as the add-file button, so a second
    // button would have to be told apart here.
    case ToolkitMsg::ButtonClicked:
        AddReferencedFile();
        return 1;
    default:
        return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}

void CNDialogJsEventAdd::AddReferencedFile()
{
    const std::wstring text = LowerCaseAZ(ScriptEventPages::Text(*pages_.files));
    // An empty line means there is nothing to add, and then the area keeps its text as typed; the
    // lowered text replaces it only together with a new line.
    const std::wstring line = PickReferencedFileLine(text);
    if (!line.empty())
        pages_.files->SetText(text + line);
}

bool CNDialogJsEventAdd::ReadControls(ScriptEventRecord& record)
{
    record = ScriptEventRecord();
    record.author = StoreServices().GetConfig().authorName;
    record.time = FormatNowDateTime();
    record.identifier = NewGuidId();
    record.name = name_->GetText();
    record.script = ScriptEventPages::Text(*pages_.script);
    record.description = ScriptEventPages::Text(*pages_.description);
    record.globalScript = ScriptEventPages::Text(*pages_.global);
    ParseReferencedFiles(ScriptEventPages::Text(*pages_.files), record, true);
    // Only the name and the script are required. The name is checked first, so with both missing
    // just its alert appears. The record has been filled by now even if false is returned.
    if (record.name.empty()) {
        AppServices().ShowAlert(kNoName, os::kPromptOk);
        name_->SetFocus();
        return false;
    }
    if (record.script.empty()) {
        AppServices().ShowAlert(kNoScript, os::kPromptOk);
        return false;
    }
    return true;
}

bool CNDialogJsEventAdd::IsUnchanged(const ScriptEventRecord& read, const ScriptEventRecord& event)
{
    // read carries a newly made identifier and time, so the comparison can work only by leaving
    // those out.
    return IsSameLibraryEvent(read, event);
}

void CNDialogJsEventAdd::OnOK()
{
    CProjectModel* project = StoreServices().GetCurrentProject();
    ScriptEventRecord read;
    if (!project || !ReadControls(read))
        return;
    if (event_ && IsUnchanged(read, *event_)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    const std::wstring question = (event_ ? kAskEdit : kAskSave) + read.name + kAskTail;
    if (AppServices().ShowAlert(question, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // The stored event is addressed by its own identifier, not by the new one ReadControls put in
    // read.
    const EventActionResult result =
        event_ ? ChangeScriptEvent(*project, event_->identifier, read) : AddScriptEvent(*project, read);
    // Anything but Done keeps the dialog open with the input intact.
    if (result.outcome != EventActionOutcome::Done)
        return;
    CUIDialogShadow::OnOK();
}
