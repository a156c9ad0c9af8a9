/*
 * Lists the stored components in a grid with their state in the current project, and loads,
 * unloads, deletes or imports them. Each grid row carries a pointer to its PluginEntry in
 * ThePluginList(), so a row must not outlive its entry. A right-click remembers its row in row_;
 * IsMenuCommandEnabled judges the commands by that row, and OnMenuCommand hands the row and its
 * entry to a handler. The load, unload and delete handlers ask the user first and then change or
 * drop the row concerned. Choosing another type rebuilds the whole grid through FillList.
 */
#include "editors/dynamic/CNDialogPlugins.h"

#include "dynamic/ComponentStore.h"
#include "dynamic/ComponentStoreActions.h"
#include "dynamic/ScriptEventFiles.h"
#include "editors/DialogLookServices.h"
#include "editors/EditorMenuServices.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "editors/dynamic/RecordGridRows.h"
#include "generate/ComponentLoad.h"
#include "model/CAppServices.h"
#include "model/NotifyIds.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/FileChooser.h"
#include "platform/os/ShellLauncher.h"
#include "platform/os/WinPath.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "store/PluginList.h"
#include "uikit/base/CUILine.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace {

const wchar_t kTitle[] = L"模板组件列表";
const wchar_t kCloseText[] = L"关闭";
const wchar_t kImportText[] = L"导入模板";
const wchar_t kLoadedText[] = L"已载入";
const wchar_t kUnloadedText[] = L"未载入";
const wchar_t kNotAComponent[] = L"无效模板组件！";
const wchar_t kAskOverwrite[] = L"组件已经存在确定要覆盖？";
const wchar_t kAskDelete[] = L"确定要删除选择组件？";
const wchar_t kAskLoad[] = L"确定要载入选择组件模板？";
const wchar_t kAskUnload[] = L"确定要卸载选择组件？";

constexpr os::RECT kTypeRect{10, 40, 210, 65};
constexpr os::RECT kLineRect{5, 74, 895, 75};
constexpr os::RECT kGridRect{10, 76, 600, 440};
const CDetailColumn::Layout kDetailLayout{{610, 48, 890, 68}, 610, 890, 81, 25, 0};
// Ends level with the grid and with the detail column: 156 + 284 = 440 at the bottom, 610 + 280 =
// 890 at the right.
constexpr gfx::RectF kPreviewArea{610, 156, 280, 284};
constexpr int kLabelGap = 5;
constexpr int kNameWidth = 200;
constexpr int kStateWidth = 100;
constexpr int kButtonLeft = 10;
constexpr int kButtonTextSize = 13;
constexpr int kButtonExtraWidth = 30;
// "<name>.tqel": the page file name's extension, replaced for the preview.
constexpr size_t kPageExtensionLength = 5;

// True for Ok alone; any other answer counts as a refusal.
bool Ask(const std::wstring& text)
{
    return AppServices().ShowAlert(text, os::kPromptOkCancel) == os::PromptAnswer::Ok;
}

void Tell(const std::wstring& text, bool error = false)
{
    AppServices().ShowAlert(text, error ? os::PromptType(os::kPromptOk | os::kPromptIconError) : os::kPromptOk);
}

// Cuts five characters without looking at them, so "card.tqel" gives "card". A name of five
// characters or fewer has nothing in front of the extension and gives an empty text.
std::wstring WithoutExtension(const std::wstring& name)
{
    return name.size() > kPageExtensionLength ? name.substr(0, name.size() - kPageExtensionLength) : std::wstring();
}

}

CNDialogPlugins::CNDialogPlugins() = default;

CNDialogPlugins::~CNDialogPlugins() = default;

bool CNDialogPlugins::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    SetButtonMode(kOkOnly);
    ok_.caption = kCloseText;
    const bool result = CUIDialogShadow::OnInitDialog();
    // FillList and ShowDetails write into the grid and the detail column, so both have to be
    // created before them.
    CreateControls();
    CreateDetails();
    FillList(kAllComponents);
    grid_.Relayout();
    ShowDetails(nullptr);
    return result;
}

void CNDialogPlugins::CreateControls()
{
    dialoglook::MakeEdit(type_, this, L"类型：", kTypeRect, kTypeId, CUIEdit::kPickList);
    type_->SetLabel(L"类型：", kLabelGap, CUIEdit::kLabelLeft);
    type_->AddOption(L"全部", kAllComponents, -1, -1);
    type_->AddOption(L"已经载入当前项目", kLoadedComponents, -1, -1);
    type_->AddOption(L"尚未载入当前项目", kUnloadedComponents, -1, -1);
    type_->SelectOptionByValue(kAllComponents, false);

    line_ = std::make_unique<CUILine>();
    line_->Create(this, kLineRect, kLineId, UIToolkit().GetTheme().separatorLine);

    grid_.Create(this, kGridRect, kGridId);
    ApplyDialogGridStyle(grid_);
    grid_.AddColumn(L"组件名称", kNameWidth);
    grid_.AddColumn(L"状态", kStateWidth);
    // The description takes what the two fixed columns leave of the grid: 590 - 200 - 100 = 290.
    grid_.AddColumn(L"描述", kGridRect.right - kGridRect.left - kNameWidth - kStateWidth);
    grid_.SetHotTrack(true);
    // A null row empties the details and the preview.
    grid_.SetRowClickCallback([this](int, CGridViewWnd::TR* row) {
        ShowDetails(row ? static_cast<const PluginEntry*>(row->data) : nullptr);
    });
    grid_.SetContextMenuCallback([this](int, CGridViewWnd::TR* row, os::POINT screen) { OpenMenu(row, screen); });

    os::SIZE measured{};
    // The button is as wide as its measured text plus 30: a text 52 wide makes it reach from x 10
    // to 92. Top and bottom are taken from the OK button, which puts both on one line.
    UIToolkit().MeasureText(m_hWnd, kImportText, dialoglook::UiFace(), kButtonTextSize, &measured, true, false);
    const os::RECT ok = OkRect();
    import_ = std::make_unique<CUIImageTextButton>();
    import_->SetText(kImportText);
    import_->Create(this, {kButtonLeft, ok.top, kButtonLeft + measured.cx + kButtonExtraWidth, ok.bottom}, kImportId);
}

void CNDialogPlugins::CreateDetails()
{
    details_.Create(this, kDetailId, kDetailLayout, L"组件详情", {L"作者：", L"组件版本：", L"要求："});
}

// With no option selected the list counts as unfiltered.
int CNDialogPlugins::CurrentType() const
{
    const CUIDropOption* option = type_->GetSelectedOption();
    return option ? option->value : kAllComponents;
}

// Looked up in the current project at each call, not kept in the entry. Without a project it is
// false for every entry, so the list shows them all as not loaded.
bool CNDialogPlugins::IsLoaded(const PluginEntry& entry) const
{
    const CProjectModel* project = StoreServices().GetCurrentProject();
    return project && project->FindPlugin(entry.key) != nullptr;
}

// Drops the remembered row before the grid's rows change, so that no row pointer is carried across
// an insertion. The cells follow the column order of CreateControls.
void CNDialogPlugins::AddEntryRow(PluginEntry& entry)
{
    row_ = nullptr;
    const std::wstring cells[] = {entry.title, IsLoaded(entry) ? kLoadedText : kUnloadedText, entry.description};
    AddRecordRow(grid_, &entry, cells);
}

void CNDialogPlugins::FillList(int type)
{
    grid_.DeleteAllRows();
    // The remembered row went with the others, so its pointer must not be kept.
    row_ = nullptr;
    for (auto& [key, entry] : ThePluginList()) {
        const bool loaded = IsLoaded(entry);
        // The comparison serves both filters: for kUnloadedComponents the inner test is false,
        // which equals loaded for an entry that is not loaded, so the entry is listed. For
        // kLoadedComponents it is true and matches the loaded ones.
        if (type == kAllComponents || (type == kLoadedComponents) == loaded)
            AddEntryRow(entry);
    }
    grid_.RelayoutAndRedraw();
}

void CNDialogPlugins::ShowDetails(const PluginEntry* entry)
{
    // The old picture goes first, so an entry without a readable one shows none instead of its
    // predecessor's.
    preview_.reset();
    // The values stand in the order of the labels given in CreateDetails. The version has three
    // decimals: 1.5 reads "1.500".
    const std::wstring values[] = {entry ? entry->author : L"",
                                   entry ? fmt::format(L"{:.3f}", entry->version) : L"",
                                   entry ? ProjectKindName(entry->projectKind) : L""};
    details_.Show({std::begin(values), std::end(values)});
    if (entry) {
        // The picture has the page file's name with another extension: "card.tqel" leads to
        // "card.png".
        const std::wstring picture = StoreServices().GetDataPath(WithoutExtension(entry->path)) + L".png";
        if (PathExists(picture)) {
            gfx::Bitmap image = gfx::ImageFile::Load(os::ResolveWinPath(picture));
            if (image.IsValid())
                preview_ = std::make_unique<gfx::Bitmap>(std::move(image));
        }
    }
    // DrawContent paints the preview on the dialog itself, so the dialog must be redrawn; without
    // a window there is nothing to redraw yet.
    if (m_hWnd)
        os::InvalidateRect(m_hWnd, nullptr, false);
}

const std::wstring& CNDialogPlugins::DetailText(int index) const
{
    return details_.Text(index);
}

void CNDialogPlugins::DrawContent(gfx::Graphics* g)
{
    // The size test also keeps the divisions below from dividing by zero.
    if (!preview_ || preview_->Width() <= 0 || preview_->Height() <= 0)
        return;
    float width = float(preview_->Width());
    float height = float(preview_->Height());
    // The preview keeps its shape: a wide picture fits the area's width, a
    // tall one its height.
    if (width > height && width > kPreviewArea.width) {
        // A picture of 560 x 300 becomes 280 x 150 here; one of 200 x 568 takes the other branch
        // and becomes 100 x 284. The dependent side is computed first because it needs the old
        // value of the side that is then set. A picture smaller than the area is not enlarged.
        height = height * kPreviewArea.width / width;
        width = kPreviewArea.width;
    } else if (height > kPreviewArea.height) {
        width = width * kPreviewArea.height / height;
        height = kPreviewArea.height;
    }
    g->DrawImage(*preview_, gfx::RectF{kPreviewArea.x, kPreviewArea.y, width, height});
}

// A null row is remembered too: it disables the commands and leaves the details as they are. Hot
// tracking stays off until OnMenuClosed turns it on again.
void CNDialogPlugins::OpenMenu(CGridViewWnd::TR* row, os::POINT screen)
{
    row_ = row;
    if (row)
        ShowDetails(static_cast<const PluginEntry*>(row->data));
    grid_.SetHotTrack(false);
    editormenu::ShowComponentMenu(this, screen);
}

PluginEntry* CNDialogPlugins::RowEntry() const
{
    return row_ ? static_cast<PluginEntry*>(row_->data) : nullptr;
}

// Load and delete are for a component the current project does not have, unload for one it has. A
// loaded component must therefore be unloaded before it can be deleted from the store.
bool CNDialogPlugins::IsMenuCommandEnabled(int command) const
{
    const PluginEntry* entry = RowEntry();
    if (!entry)
        return false;
    switch (command) {
    case kLoad:
    case kDelete: return !IsLoaded(*entry);
    case kUnload: return IsLoaded(*entry);
    case kDetails: return true;
    default: return false;
    }
}

// Needs a remembered row; IsMenuCommandEnabled turns down every command without one. A handler may
// delete the row, so neither row nor row_ is used after the switch.
void CNDialogPlugins::OnMenuCommand(int command)
{
    CGridViewWnd::TR& row = *row_;
    PluginEntry& entry = *RowEntry();
    switch (command) {
    case kLoad: OnLoadPlugin(row, entry); break;
    case kUnload: OnUnloadPlugin(row, entry); break;
    case kDelete: OnDeletePlugin(row, entry); break;
    case kDetails: OpenDetailsPage(entry); break;
    default: break;
    }
}

void CNDialogPlugins::DeleteRow(CGridViewWnd::TR& row)
{
    grid_.DeleteRow(&row);
    row_ = nullptr;
}

// ---- Import into the store ----

void CNDialogPlugins::OnImportPackage()
{
    os::FileChoice choice;
    choice.filters = {{L"plugins format(*.exmqel)", L"*.exmqel"}};
    choice.owner = m_hWnd;
    const std::optional<std::wstring> path = os::ChooseFile(choice);
    // A cancelled or empty choice ends here without a message.
    if (path && !path->empty())
        ImportPackage(*path);
}

// Reads the id first, since both the question about overwriting and the import need it. An import
// that is not done leaves the grid alone and is reported only if the result brings a message.
void CNDialogPlugins::ImportPackage(const std::wstring& path)
{
    std::wstring id;
    std::int32_t headerLength = 0;
    if (!ReadComponentId(path, id, headerLength))
        return Tell(kNotAComponent);
    // The list is looked up with the id in lower case, so "Card" meets a stored "card" and leads
    // to the question.
    if (ThePluginList().count(LowerCaseAZ(id)) && !Ask(kAskOverwrite))
        return;
    const ComponentStoreResult result = ImportComponentPackage(path, id, headerLength);
    if (result.outcome != ComponentStoreOutcome::Done) {
        if (!result.message.empty())
            Tell(result.message, result.error);
        return;
    }
    // An overwritten component may already have its row, which then stays the only one for that
    // key.
    for (const CGridViewWnd::TR& row : *grid_.GetRows())
        if (static_cast<const PluginEntry*>(row.data)->key == result.key)
            return grid_.RelayoutAndRedraw();
    AddEntryRow(ThePluginList()[result.key]);
    grid_.RelayoutAndRedraw();
}

// ---- Delete from the store ----

void CNDialogPlugins::OnDeletePlugin(CGridViewWnd::TR& row, PluginEntry& entry)
{
    if (!Ask(kAskDelete))
        return;
    // The row points into the list: it goes before the entry.
    const PluginEntry taken = entry;
    DeleteRow(row);
    // Works on the copy, because entry refers to the list's own element, which the deletion is to
    // remove. The row is already gone at this point, so when the deletion fails the refill brings
    // the entry back under the current filter.
    if (DeleteComponent(taken).outcome != ComponentStoreOutcome::Done)
        FillList(CurrentType());
    ShowDetails(nullptr);
    grid_.RelayoutAndRedraw();
}

// ---- Load into the project ----

void CNDialogPlugins::OnLoadPlugin(CGridViewWnd::TR& row, PluginEntry& entry)
{
    // Without a current project the user is not even asked.
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project || !Ask(kAskLoad))
        return;
    const ComponentLoadResult result = LoadComponent(*project, entry);
    if (result.outcome != ComponentLoadOutcome::Loaded) {
        if (!result.message.empty())
            Tell(result.message);
        return;
    }
    std::wstring key = entry.key;
    AppServices().Notify<kNotifyPluginLoaded>(key);
    // Under the filter for components not loaded the row no longer belongs in the list; otherwise
    // it stays and shows the new state. DeleteRow ends the row's life, so the reference is not
    // used after it.
    if (CurrentType() == kUnloadedComponents)
        DeleteRow(row);
    else
        SetRowCells(grid_, row, std::vector<std::wstring>{entry.title, kLoadedText, entry.description});
    grid_.RelayoutAndRedraw();
}

// ---- Unload from the project ----

void CNDialogPlugins::OnUnloadPlugin(CGridViewWnd::TR& row, PluginEntry& entry)
{
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project || !Ask(kAskUnload))
        return;
    // The project is addressed by the key alone. The entry stays in the store, so its texts can
    // still fill the row below.
    std::wstring key = entry.key;
    if (UnloadComponent(*project, key).outcome != ComponentStoreOutcome::Done)
        return;
    // The mirror of loading: the row leaves the list only when just loaded components are shown.
    if (CurrentType() == kLoadedComponents)
        DeleteRow(row);
    else
        SetRowCells(grid_, row, std::vector<std::wstring>{entry.title, kUnloadedText, entry.description});
    grid_.RelayoutAndRedraw();
    AppServices().Notify<kNotifyPluginUnloaded>(key);
}

void CNDialogPlugins::OpenDetailsPage(const PluginEntry& entry)
{
    // An empty address opens nothing.
    const std::wstring address = PluginPageAddress(StoreServices().GetConfig().pluginSite, entry.key);
    if (!address.empty())
        os::ShellOpen(address);
}

void CNDialogPlugins::OnOK()
{
    // The one button "关闭" closes the dialog as Cancel does.
    OnCancel();
}

void CNDialogPlugins::OnMenuClosed()
{
    grid_.SetHotTrack(true);
}

// Menu messages are tried first, then the changed type and the import button, which return 1 as
// handled. What is left goes to the base dialog.
os::LRESULT CNDialogPlugins::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    if (message == ToolkitMsg::EditChanged && wParam == 2) {
        FillList(CurrentType());
        return 1;
    }
    if (message == ToolkitMsg::ButtonClicked) {
        OnImportPackage();
        return 1;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}
