/*
 * Collects the settings of a new page and, on confirmation, turns them into a CPageData record and
 * a file on disk. The chosen kind drives the rest: OnTypeSelected keeps it in kind_, and
 * ChosenKind finds the record that gives the default name, description and extension. OnCreate has
 * to run before OnInitDialog, which needs the measured caption width and the kind list. OnOK
 * checks the fields, then the master page and the target path, and fills page_ only once the file
 * is written; GetPage then hands it over.
 */
#include "shell/CNDialogAddPage.h"

#include <algorithm>

#include "editors/dialogs/CNDialogSelectFile.h"
#include "model/CPageData.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/ProjectPathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/DialogEdit.h"
#include "shell/KindList.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/controls/CMultirowList.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/MListItem.h"

namespace {

const wchar_t kTitle[] = L"新建页面";
const wchar_t kTypeCaption[] = L"类型：";
const wchar_t kDescriptionCaption[] = L"描述：";
const wchar_t kDefaultPageTitle[] = L"新建页";
const wchar_t kMasterCheckText[] = L"选择母板页面";
const wchar_t kNoNameText[] = L"请填写名称";
const wchar_t kBadNameText[] = L"名称只能是字母加数字下划线，且开头不能为数字";
const wchar_t kNoTitleText[] = L"请填写标题";
const wchar_t kBadWidthText[] = L"无效宽度";
const wchar_t kBadHeightText[] = L"无效高度";
const wchar_t kExistsText[] = L"文件已经存在！";
const wchar_t kNoMasterText[] = L"无法找到母版页！";
// Needs at least two characters, a letter or underscore and then one or more word characters: "a1"
// passes, "a" and "1a" are refused.
const char kNamePattern[] = "^[a-zA-Z_]\\w+$";

constexpr int kCaptionGap = 10;
constexpr int kTop = 50;
constexpr int kListBottom = 310;
constexpr int kDescriptionTop = 70;
constexpr int kRight = 670;
constexpr int kBandTop = 30;
constexpr int kBandAboveDescriptionBottom = 20;
constexpr os::RECT kNameRect{10, 325, 670, 355};
constexpr os::RECT kTitleRect{10, 370, 670, 400};
constexpr os::RECT kWidthRect{10, 415, 160, 445};
constexpr os::RECT kHeightRect{170, 415, 320, 445};
constexpr os::RECT kMasterCheckRect{550, 415, 670, 445};
constexpr int kDescriptionFontSize = 14;
constexpr int kCaptionFontSize = 12;
constexpr int kIconRow = 320;

gfx::RectF ToRectF(const os::RECT& r)
{
    // A RECT holds edges while a RectF holds position and size, so {10, 325, 670, 355} becomes 10,
    // 325, 660, 30.
    return {float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top)};
}

// Works on its own copy. ChooseMaster compares path prefixes, and two paths that differ only in
// their slashes would not match without this.
std::wstring WithBackslashes(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

}

// The order of the records matters: OnInitDialog selects the first one, and ChosenKind falls back
// to it. The two numbers that end a record are the row's icon and its icon when selected.
CNDialogAddPage::CNDialogAddPage(const std::wstring& folder)
    : folder_(folder),
      kinds_{{L"普通页面", L"添加一个常规页面，如HTML，ASP.NET,PHP页面。", PageType::Normal, L".qel", L"index", 0, 3},
             {L"模板页面",
              L"添加一个模板页面可拖放到其它页面使用，可将重复的内容放到模板中。模板文件可以导出和导入，可以将您的模板导出到官网中"
              L"提供他人使用，也可以到官网下载模板导入到当前项目。",
              PageType::Template, L".tqel", L"template", 2, 5},
             {L"母版页面", L"可将一个页面共有的部分（头部和底部等等）添加到母版中。", PageType::Master, L".mqel", L"master", 1,
              4}}
{
}

// Defined here because the header only forward-declares the controls and CPageData, and unique_ptr
// needs the complete types to delete them.
CNDialogAddPage::~CNDialogAddPage() = default;

std::wstring CNDialogAddPage::MakeDefaultName(const std::wstring& folder, const std::wstring& base,
                                              const std::wstring& extension)
{
    return MakeUniqueName(ListFolder(folder, false), base, extension, 0);
}

std::unique_ptr<CPageData> CNDialogAddPage::GetPage()
{
    // Moves the record out, so a second call gives null, as does a call before a successful OK.
    return std::move(page_);
}

CUIEdit* CNDialogAddPage::GetEdit(os::UINT id) const
{
    switch (id) {
    case kNameId: return name_.get();
    case kTitleId: return title_.get();
    case kWidthId: return width_.get();
    case kHeightId: return height_.get();
    default: return nullptr;
    }
}

os::LRESULT CNDialogAddPage::OnCreate()
{
    const os::LRESULT result = CUIDialogShadow::OnCreate();
    os::SIZE measured{};
    TheApp().MeasureText(m_hWnd, kTypeCaption, TheApp().GetResourceManager().DefaultFace(), kCaptionFontSize,
                         &measured, true, false);
    // One width serves both captions: OnInitDialog places the type and the description caption
    // with it.
    captionWidth_ = measured.cx + kCaptionGap;
    CreateKindList();
    return result;
}

void CNDialogAddPage::CreateKindList()
{
    const int c = captionWidth_;
    kindList_ = MakeKindList(this, {10 + c, kTop, 320 + c, kListBottom}, kKindListId, kIconRow,
                             [this](MListItem* item, int) { OnTypeSelected(item); });
    AddKindRows(*kindList_, kinds_);
}

bool CNDialogAddPage::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    const int c = captionWidth_;
    typeCaption_ = {10, kTop, 10 + c, kDescriptionTop};
    descriptionCaption_ = {330 + c, kTop, 330 + 2 * c, kDescriptionTop};
    // The list and the description column both move right by the caption width. With c = 50 the
    // list spans 60 to 370 and the description starts at 380, while its right edge stays at 670,
    // so a wider caption narrows the description.
    descriptionRect_ = {330 + c, kDescriptionTop, kRight, kListBottom};
    CreateEdits();
    width_->SetText(std::to_wstring(os::GetSystemMetrics(os::SM_CXSCREEN)), false);
    height_->SetText(std::to_wstring(os::GetSystemMetrics(os::SM_CYSCREEN)), false);
    title_->SetText(kDefaultPageTitle, false);
    // Has to follow CreateEdits, since OnTypeSelected writes into name_ and switches masterCheck_.
    SelectKind(kinds_.front().kind);
    return result;
}

void CNDialogAddPage::CreateEdits()
{
    MakeDialogEdit(name_, this, L"名称：", kNameRect, kNameId);
    MakeDialogEdit(title_, this, L"标题：", kTitleRect, kTitleId);
    MakeDialogEdit(width_, this, L"宽度：", kWidthRect, kWidthId, CUIEdit::kNumber);
    MakeDialogEdit(height_, this, L"高度：", kHeightRect, kHeightId, CUIEdit::kNumber);
    masterCheck_ = std::make_unique<CUIImageTextButton>();
    masterCheck_->SetToggle(true);
    masterCheck_->SetText(kMasterCheckText);
    masterCheck_->Create(this, kMasterCheckRect, kMasterCheckId);
}

void CNDialogAddPage::SelectKind(int kind)
{
    // Rows are matched by hostValue, the same value OnTypeSelected takes over as kind_. A kind
    // that no row carries changes nothing.
    for (MListItem* item : kindList_->Items()) {
        if (item->hostValue == kind) {
            kindList_->SelectItem(item, true);
            OnTypeSelected(item);
        }
    }
}

const CNDialogAddPage::KindRecord& CNDialogAddPage::ChosenKind() const
{
    for (const KindRecord& kind : kinds_)
        if (kind.kind == kind_)
            return kind;
    // Gives a valid reference even when kind_ matches no record; this relies on kinds_ never being
    // empty, which the constructor ensures.
    return kinds_.front();
}

void CNDialogAddPage::OnTypeSelected(MListItem* item)
{
    chosen_ = item;
    // Without an item kind_ keeps its last value, so the description, the extension and OnOK still
    // go by the kind chosen before.
    if (!item)
        return;
    kind_ = item->hostValue;
    const KindRecord& kind = ChosenKind();
    // A free name holds for one extension only, so it is worked out again for each kind. This also
    // replaces a name the user has typed.
    name_->SetText(MakeDefaultName(folder_, kind.baseName, kind.extension), true);
    // Only a normal page can take a master. OnOK tests kind_ as well, so a tick left from an
    // earlier choice has no effect on the other kinds.
    masterCheck_->Enable(kind_ == PageType::Normal, true);
    os::InvalidateRect(m_hWnd, &descriptionRect_, false);
}

void CNDialogAddPage::Draw(gfx::Graphics* g)
{
    CUIDialogShadow::Draw(g);
    const gfx::SolidBrush band(gfx::Color::FromRgb(246, 246, 246));
    // The band is painted before the texts so that they lie on top of it. It runs from 30 to 310 -
    // 20 = 290, a height of 260.
    const float bandBottom = float(descriptionRect_.bottom - kBandAboveDescriptionBottom);
    g->FillRectangle(band, 0, float(kBandTop), float(Width()), bandBottom - kBandTop);
    const std::wstring& face = TheApp().GetResourceManager().DefaultFace();
    const gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    const gfx::Font captionFont(face, float(kCaptionFontSize));
    g->DrawString(kTypeCaption, captionFont, ToRectF(typeCaption_), format, bodyTextBrush_);
    g->DrawString(kDescriptionCaption, captionFont, ToRectF(descriptionCaption_), format, bodyTextBrush_);
    const gfx::Font descriptionFont(face, float(kDescriptionFontSize));
    g->DrawString(ChosenKind().description, descriptionFont, ToRectF(descriptionRect_), format, bodyTextBrush_);
}

bool CNDialogAddPage::Refuse(const std::wstring& text, CUIEdit* edit)
{
    TheApp().ShowAlert(text, os::kPromptOk);
    edit->SetFocus();
    return false;
}

// Stops at the first bad field, so one alert appears at a time. The output values are complete
// only when the result is true.
bool CNDialogAddPage::ValidateTexts(std::wstring& name, std::wstring& title, int& width, int& height)
{
    name = TrimText(name_->GetText());
    if (name.empty())
        return Refuse(kNoNameText, name_.get());
    if (!RegexMatchWhole(name, kNamePattern))
        return Refuse(kBadNameText, name_.get());
    title = TrimText(title_->GetText());
    if (title.empty())
        return Refuse(kNoTitleText, title_.get());
    int ok = 0;
    width = ParseIntChecked(width_->GetText(), &ok);
    // A width of 99 is refused and 100 accepted. The number is looked at only when ok says that
    // the text could be parsed.
    if (!ok || width < kMinSize)
        return Refuse(kBadWidthText, width_.get());
    height = ParseIntChecked(height_->GetText(), &ok);
    if (!ok || height < kMinSize)
        return Refuse(kBadHeightText, height_.get());
    return true;
}

bool CNDialogAddPage::ChooseMaster(CPageData& page)
{
    const CProjectModel* project = TheApp().GetCurrentProject();
    // Any false from here makes OnOK return early, so the dialog stays open with its fields as
    // they were.
    if (!project)
        return false;
    CNDialogSelectFile picker(CNDialogSelectFile::kMasterPages, project->folder);
    if (picker.RunModal(false) != os::IDOK)
        return false;
    const CSelectFileItem* file = picker.GetSelectedFile();
    if (!file)
        return false;
    // Only a master page inside the project's BIN has a key; any other
    // choice is a master that cannot be found.
    const std::wstring path = WithBackslashes(file->path);
    // The closing backslash keeps a sibling folder such as BIN2 from matching. For the project
    // folder D:\site, the file D:\site\BIN\m\a.mqel leaves m\a.mqel, which is stored with a
    // backslash in front.
    const std::wstring bin = WithBackslashes(project->folder) + L"\\BIN\\";
    std::wstring relative;
    if (StartsWith(path, bin, true) && NormaliseRelativePath(path.substr(bin.size()), relative))
        page.masterPagePath = L"\\" + relative;
    else
        page.masterPagePath = L"\\";
    return true;
}

void CNDialogAddPage::OnOK()
{
    std::wstring name, title;
    int width = 0, height = 0;
    if (!ValidateTexts(name, title, width, height))
        return;
    // The record stays local until everything has worked, so a failed attempt leaves page_
    // untouched and a retry starts with a new record and a new guid.
    auto page = std::make_unique<CPageData>();
    page->guid = NewGuidId();
    page->title = title;
    page->name = name;
    page->width = width;
    page->height = height;
    page->pageType = kind_;
    const std::wstring filePath = folder_ + L"\\" + name + ChosenKind().extension;
    if (kind_ == PageType::Normal && masterCheck_->IsChecked() && !ChooseMaster(*page))
        return;
    // The default name was free when it was proposed, but the user may have changed it or a file
    // may have appeared since, so the final path is tested before anything is written.
    if (PathExists(filePath)) {
        Refuse(kExistsText, name_.get());
        return;
    }
    // Empty means that no master was asked for. The lone backslash ChooseMaster stores for a file
    // outside BIN is not empty, so it goes through the load as well instead of quietly giving a
    // page without a master.
    if (!page->masterPagePath.empty()) {
        std::shared_ptr<CPageData> master = CPageLoader().LoadPageByPath(page->masterPagePath);
        if (!master) {
            TheApp().ShowAlert(kNoMasterText, os::kPromptOk);
            return;
        }
        // Replaces the typed size, which must still have passed ValidateTexts even though it is
        // not used.
        page->width = master->width;
        page->height = master->height;
    }
    page->filePath = filePath;
    // The writer has told the user why the file could not be made; the
    // dialog stays for another name or folder.
    if (!CProjectSerializer().CreatePageFile(*page))
        return;
    // Stored before the base class ends the dialog, so the page is ready when the caller gets
    // control back.
    page_ = std::move(page);
    CUIDialogShadow::OnOK();
}
