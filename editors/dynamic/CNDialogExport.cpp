/*
 * Runs a step-by-step export dialog. OnInitDialog creates the page windows once and records them
 * in pages_, whose order is the order of the steps; after that Next and Previous only move
 * current_ and swap which window is visible. Next on the last page runs Finish, which checks the
 * input and hands it to FinishEvent or FinishTemplate. Whether event_ is set decides both the
 * number of pages and the writer, so SetExportEvent and SetPackageInfo must be called before
 * RunModal.
 */
#include "editors/dynamic/CNDialogExport.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "dynamic/CEventPackageExport.h"
#include "editors/dynamic/CExportTemplate.h"
#include "editors/dynamic/CNTabExportData.h"
#include "editors/dynamic/CNTabExportEvent.h"
#include "editors/dynamic/CNTabExportImage.h"
#include "editors/dynamic/CNTabExportInfo.h"
#include "platform/os/WindowApi.h"
#include "store/CProjectModel.h"
#include "store/ServerEventRecord.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"

namespace {

const wchar_t kCaption[] = L"导出";
const wchar_t kNextText[] = L"下一步";
const wchar_t kExportText[] = L"导出";
const wchar_t kAskEvent[] = L"确定要导出模板事件？";
const wchar_t kAskTemplate[] = L"确定要导出模板组件？";
const wchar_t kBadVersion[] = L"请填写有效的版本信息!";
const wchar_t kNoDescription[] = L"请填写相关的描述！";
const wchar_t kEventDone[] = L"导出事件完成";
const wchar_t kTemplateDone[] = L"导出模板组件完成";
const wchar_t kExportFailed[] = L"导出文件失败！";

constexpr int kBodyWidth = 560;
constexpr int kBodyHeight = 330;
constexpr os::RECT kTitleRect{10, 40, 550, 60};
constexpr os::RECT kPageRect{10, 70, 550, 360};
constexpr int kFirstTitleSize = 13;
constexpr int kTitleSize = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonLefts[] = {295, 380, 465};
constexpr size_t kMaxDescription = 100;

}

// Both are defined here because the header only forward-declares the page and button classes, and
// destroying their unique_ptr members needs the complete types included above.
CNDialogExport::CNDialogExport() = default;
CNDialogExport::~CNDialogExport() = default;

int CNDialogExport::RunForEvent(ServerEventRecord& event)
{
    CNDialogExport wizard;
    wizard.SetExportEvent(&event);
    wizard.SetPackageInfo(event.description, event.version);
    return wizard.RunModal(true);
}

void CNDialogExport::SetPackageInfo(const std::wstring& description, float version)
{
    description_ = description;
    version_ = version;
}

bool CNDialogExport::OnInitDialog()
{
    SetTitle(kCaption);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    // The wizard's own buttons stand in the bar instead.
    ok_.shown = 0;
    cancel_.shown = 0;
    title_ = std::make_unique<CUIText>();
    title_->Create(this, kTitleRect, kTitleId);
    titleText_ = L"导出相关的基本信息(I)：";
    title_->SetText(titleText_, kFirstTitleSize, false);
    AddPage(L"导出相关的基本信息(I)", kInfoPage);
    AddPage(L"导出相关的数据源(D)", kDataPage);
    // Without an event the wizard has four pages, with one it has two. In event mode events_ and
    // images_ stay null, so EventPage and ImagePage may be used only in template mode.
    if (!event_) {
        AddPage(L"导出相关的事件源(E)", kEventPage);
        AddPage(L"导出相关的图片(P)", kImagePage);
    }
    CreateButtons();
    // The fields exist only once AddPage has built the info page. A version of 0 or below is not
    // entered, so the page keeps whatever it started with.
    info_->SetDescription(description_);
    if (version_ > 0)
        info_->SetVersion(version_);
    return result;
}

void CNDialogExport::AddPage(const std::wstring& title, int type)
{
    pages_.push_back({title, type});
    const os::UINT id = kFirstPageId + os::UINT(type);
    switch (type) {
    case kInfoPage:
        info_ = std::make_unique<CNTabExportInfo>();
        info_->Create(this, kPageRect, id);
        break;
    case kDataPage:
        data_ = std::make_unique<CNTabExportData>();
        data_->Create(this, kPageRect, id);
        break;
    case kEventPage:
        events_ = std::make_unique<CNTabExportEvent>();
        events_->Create(this, kPageRect, id);
        break;
    default:
        images_ = std::make_unique<CNTabExportImage>();
        images_->Create(this, kPageRect, id);
        break;
    }
    if (type != kInfoPage)
        os::ShowWindow(PageWindow(type)->m_hWnd, os::SW_HIDE);
}

// Gives null for a page that AddPage has not created, so callers may pass only types listed in
// pages_.
os::CWnd* CNDialogExport::PageWindow(int type) const
{
    switch (type) {
    case kInfoPage: return info_.get();
    case kDataPage: return data_.get();
    case kEventPage: return events_.get();
    default: return images_.get();
    }
}

void CNDialogExport::CreateButtons()
{
    const os::RECT bar = OkRect();
    // slot is a reference to the member, so the loop fills prev_, next_ and quit_ directly. With a
    // width of 75 the buttons span 295 to 370, 380 to 455 and 465 to 540, leaving gaps of 10.
    const struct {
        std::unique_ptr<CUIImageTextButton>& slot;
        const wchar_t* text;
        os::UINT id;
    } buttons[] = {{prev_, L"上一步", kPrevId}, {next_, kNextText, kNextId}, {quit_, L"取消", kCancelId}};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        buttons[i].slot = std::make_unique<CUIImageTextButton>();
        buttons[i].slot->SetText(buttons[i].text);
        buttons[i].slot->Create(this, {kButtonLefts[i], bar.top, kButtonLefts[i] + kButtonWidth, bar.bottom},
                                buttons[i].id);
    }
    os::EnableWindow(prev_->m_hWnd, false);
}

void CNDialogExport::DrawButtonBar(gfx::Graphics* g, bool)
{
    CUIDialogShadow::DrawButtonBar(g, true);
}

void CNDialogExport::ShowPage()
{
    // Goes through pages_ rather than all four types, because in event mode two of the windows do
    // not exist.
    for (const Page& page : pages_)
        os::ShowWindow(PageWindow(page.type)->m_hWnd, os::SW_HIDE);
    os::ShowWindow(PageWindow(pages_[size_t(current_)].type)->m_hWnd, os::SW_SHOW);
    titleText_ = pages_[size_t(current_)].title;
    title_->SetText(titleText_, kTitleSize, true);
}

void CNDialogExport::OnNext()
{
    // With two pages, the first press takes current_ from 0 to 1 and, as 1 + 1 equals the page
    // count, relabels the button as export; the second press finds 2 >= 2 and finishes.
    if (current_ + 1 >= PageCount()) {
        Finish();
        return;
    }
    ++current_;
    if (current_ + 1 == PageCount())
        next_->SetText(kExportText);
    ShowPage();
    os::EnableWindow(prev_->m_hWnd, true);
    os::EnableWindow(next_->m_hWnd, true);
    next_->Invalidate();
}

void CNDialogExport::OnPrev()
{
    if (current_ == 0)
        return;
    next_->SetText(kNextText);
    next_->Invalidate();
    // Tested before the decrement: going back from page 1 lands on page 0, which has no
    // predecessor.
    if (current_ == 1)
        os::EnableWindow(prev_->m_hWnd, false);
    --current_;
    ShowPage();
}

void CNDialogExport::Finish()
{
    if (CanvasServices().ShowAlert(event_ ? kAskEvent : kAskTemplate, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    const std::optional<float> version = info_->GetVersion();
    if (!version) {
        CanvasServices().ShowAlert(kBadVersion, os::kPromptOk);
        os::SetFocus(info_->VersionEdit()->m_hWnd);
        return;
    }
    const std::wstring description = info_->GetDescription();
    if (description.empty()) {
        CanvasServices().ShowAlert(kNoDescription, os::kPromptOk);
        os::SetFocus(info_->DescriptionArea()->m_hWnd);
        return;
    }
    if (event_)
        FinishEvent(*version, description);
    else
        FinishTemplate(*version, description);
    EndDialog(os::IDOK);
}

void CNDialogExport::FinishEvent(float version, const std::wstring& description)
{
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    // substr returns a shorter text whole, so only a description over 100 characters is cut; 130
    // characters become 100. The template path passes its description on uncut.
    const CEventPackageExport package(*event_, version, description.substr(0, kMaxDescription),
                                      data_->GetCheckedSources());
    // The short circuit keeps Write from being given a null project; that case reports the failure
    // text too.
    const bool written = project && package.Write(*project);
    CanvasServices().ShowAlert(written ? kEventDone : kExportFailed, os::kPromptOk);
}

void CNDialogExport::FinishTemplate(float version, const std::wstring& description)
{
    CPageView* view = CanvasServices().GetCurrentView();
    if (!view)
        return;
    CExportTemplate component(view);
    // events_ and images_ are used without a check because Finish comes here only when event_ is
    // null, the mode in which those pages were created.
    component.SetServerEvents(events_->GetCheckedEvents());
    component.SetDataSources(data_->GetCheckedSources());
    component.SetVersion(version);
    component.SetDescription(description);
    component.SetFiles(images_->GetCheckedImages());
    if (component.ExportPackage())
        CanvasServices().ShowAlert(kTemplateDone, os::kPromptOk);
}

os::LRESULT CNDialogExport::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == ToolkitMsg::ButtonClicked) {
        const auto* sender = reinterpret_cast<const CUControls*>(lParam);
        // Senders are matched by pointer and everything else counts as Cancel, so a further button
        // needs its own branch before the last else.
        if (sender == prev_.get())
            OnPrev();
        else if (sender == next_.get())
            OnNext();
        else
            EndDialog(os::IDCANCEL);
        return 1;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}
