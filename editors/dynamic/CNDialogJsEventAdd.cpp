#include "editors/dynamic/CNDialogJsEventAdd.h"

#include "dynamic/ScriptEventFiles.h"
#include "editors/dialogs/CNDialogSelectFile.h"
#include "editors/dynamic/EventDialogServices.h"
#include "model/helpers/DateHelpers.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUITabs.h"

namespace {

const wchar_t kTitleNew[] = L"新建JavaScript事件";
const wchar_t kTitleEdit[] = L"编辑JavaScript事件";
const wchar_t kAddFileText[] = L"添加引用文件";
const wchar_t kNoName[] = L"请填写事件名称!";
const wchar_t kNoScript[] = L"请填写事件脚本！";
const wchar_t kAskSave[] = L"确定要保存事件\"";
const wchar_t kAskEdit[] = L"确定要编辑事件\"";
const wchar_t kAskTail[] = L"\"？";

constexpr os::RECT kNameRect{10, 38, 640, 95};
constexpr os::RECT kTabsRect{10, 105, 640, 340};
constexpr int kNameLabelGap = 15;
constexpr int kPageInset = 5;
constexpr int kButtonTextSize = 13;
constexpr int kButtonExtraWidth = 20;
constexpr float kVersionStep = 0.001f;
constexpr unsigned kOkOnly = 0;
constexpr unsigned kOkCancel = 1;

std::wstring AreaText(const CUITextArea& area)
{
    std::wstring text;
    area.GetText(text);
    return text;
}

}

CNDialogJsEventAdd::CNDialogJsEventAdd(ScriptEventRecord* event) : event_(event) {}

CNDialogJsEventAdd::~CNDialogJsEventAdd() = default;

bool CNDialogJsEventAdd::OnInitDialog()
{
    SetTitle(event_ ? kTitleEdit : kTitleNew);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    eventdlg::MakeEdit(name_, this, L"事件名称：", kNameRect, kNameId, CUIEdit::kText);
    name_->SetLabel(L"事件名称：", kNameLabelGap, CUIEdit::kLabelAbove);
    CreateTabs();
    CreateAddButton();
    if (event_)
        LoadEvent();
    return result;
}

void CNDialogJsEventAdd::CreateTabs()
{
    tabs_ = std::make_unique<CUITabs>();
    tabs_->Create(this, kTabsRect, kTabsId);
    const int width = kTabsRect.right - kTabsRect.left;
    const int height = kTabsRect.bottom - kTabsRect.top;
    const os::RECT page{kPageInset, CUITabs::kTabHeight + kPageInset, width - kPageInset, height - kPageInset};
    auto addArea = [&](std::unique_ptr<CUITextArea>& slot, const wchar_t* title, os::UINT id) {
        slot = std::make_unique<CUITextArea>();
        slot->Create(tabs_.get(), page, id);
        tabs_->AddTab(title, slot.get());
    };
    addArea(script_, L"Js脚本", kScriptId);
    addArea(global_, L"Js全局脚本", kGlobalId);
    addArea(files_, L"引用文件", kFilesId);
    addArea(description_, L"描述", kDescriptionId);
}

void CNDialogJsEventAdd::CreateAddButton()
{
    os::SIZE measured{};
    UIToolkit().MeasureText(m_hWnd, kAddFileText, eventdlg::UiFace(), kButtonTextSize, &measured, true, false);
    const os::RECT ok = OkRect();
    addFile_ = std::make_unique<CUIImageTextButton>();
    addFile_->SetText(kAddFileText);
    addFile_->Create(this, {10, ok.top, 10 + measured.cx + kButtonExtraWidth, ok.bottom}, kAddFileId);
    addFile_->ShowWindow(os::SW_HIDE);
}

void CNDialogJsEventAdd::LoadEvent()
{
    name_->SetText(event_->name, false);
    global_->SetText(event_->globalScript);
    files_->SetText(FormatReferencedFiles(*event_, true));
    script_->SetText(event_->script);
    description_->SetText(event_->description);
}

os::LRESULT CNDialogJsEventAdd::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::TabActivated:
        addFile_->ShowWindow(int(wParam) == kFilesTab ? os::SW_SHOW : os::SW_HIDE);
        return 1;
    case ToolkitMsg::ButtonClicked:
        AddReferencedFile();
        return 1;
    default:
        return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}

void CNDialogJsEventAdd::AddReferencedFile()
{
    const CProjectModel* project = eventdlg::Project();
    if (!project)
        return;
    CNDialogSelectFile picker(CNDialogSelectFile::kScripts, project->folder);
    if (picker.RunModal(true) != os::IDOK || !picker.GetSelectedFile())
        return;
    const std::wstring text = LowerCaseAZ(AreaText(*files_));
    const std::wstring line = ReferencedFileLine(text, project->MakeHtmlRelativePath(picker.GetSelectedFile()->path));
    if (!line.empty())
        files_->SetText(text + line);
}

bool CNDialogJsEventAdd::ReadControls(ScriptEventRecord& record)
{
    record = ScriptEventRecord();
    record.author = eventdlg::AuthorName();
    record.time = FormatNowDateTime();
    record.identifier = NewGuidId();
    record.name = name_->GetText();
    record.script = AreaText(*script_);
    record.description = AreaText(*description_);
    record.globalScript = AreaText(*global_);
    ParseReferencedFiles(AreaText(*files_), record, true);
    if (record.name.empty()) {
        eventdlg::Alert(kNoName, kOkOnly);
        name_->SetFocus();
        return false;
    }
    if (record.script.empty()) {
        eventdlg::Alert(kNoScript, kOkOnly);
        return false;
    }
    return true;
}

bool CNDialogJsEventAdd::IsUnchanged(const ScriptEventRecord& read, const ScriptEventRecord& event)
{
    return IsSameLibraryEvent(read, event);
}

void CNDialogJsEventAdd::OnOK()
{
    CProjectModel* project = eventdlg::Project();
    ScriptEventRecord read;
    if (!project || !ReadControls(read))
        return;
    if (event_ && IsUnchanged(read, *event_)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    if (!(event_ ? SaveEdit(read) : SaveNew(read)))
        return;
    project->Save();
    CUIDialogShadow::OnOK();
}

bool CNDialogJsEventAdd::SaveEdit(const ScriptEventRecord& read)
{
    if (eventdlg::Alert(kAskEdit + read.name + kAskTail, kOkCancel) != os::IDOK)
        return false;
    ScriptEventRecord& stored = *event_;
    if (stored.origin != EventOrigin::Imported) {
        stored.time = read.time;
        stored.version += kVersionStep;
    }
    stored.description = read.description;
    stored.script = read.script;
    stored.globalScript = read.globalScript;
    stored.name = read.name;
    stored.stylesheets = read.stylesheets;
    stored.scripts = read.scripts;
    stored.images = read.images;
    stored.extraText = read.extraText;
    return true;
}

bool CNDialogJsEventAdd::SaveNew(const ScriptEventRecord& read)
{
    if (eventdlg::Alert(kAskSave + read.name + kAskTail, kOkCancel) != os::IDOK)
        return false;
    eventdlg::Project()->SetJsEvent(read);
    return true;
}
