/*
 * Builds the tabbed text areas of a dialog and a button whose visibility follows the active tab.
 * Create makes the strip and adds the areas as its children; CreateAddButton makes the button on
 * the dialog instead. It has to run before the first OnTabActivated, which uses addFile without a
 * null test.
 */
#include "editors/dynamic/ScriptEventPages.h"

#include "platform/os/WinConstants.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUITabs.h"

namespace {

constexpr int kPageInset = 5;
const wchar_t kAddFileText[] = L"添加引用文件";
constexpr int kButtonTextSize = 13;
constexpr int kButtonExtraWidth = 20;
constexpr int kButtonLeft = 10;

}

ScriptEventPages::ScriptEventPages() = default;

// Defined here because the header only forward-declares the controls that the unique_ptr members
// delete.
ScriptEventPages::~ScriptEventPages() = default;

void ScriptEventPages::Create(os::CWnd* parent, const os::RECT& rect, os::UINT tabsId)
{
    tabs = std::make_unique<CUITabs>();
    tabs->Create(parent, rect, tabsId);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Relative to the strip: a strip 400 wide gives pages from 5 to 395.
    const os::RECT page{kPageInset, CUITabs::kTabHeight + kPageInset, width - kPageInset, height - kPageInset};
    os::UINT id = tabsId;
    auto addArea = [&](std::unique_ptr<CUITextArea>& slot, const wchar_t* title) {
        slot = std::make_unique<CUITextArea>();
        slot->Create(tabs.get(), page, ++id);
        tabs->AddTab(title, slot.get());
    };
    // The order of these calls sets the tab indexes; files has to stay third to match kFilesTab.
    addArea(script, L"Js脚本");
    addArea(global, L"Js全局脚本");
    addArea(files, L"引用文件");
    addArea(description, L"描述");
}

void ScriptEventPages::CreateAddButton(os::CWnd* parent, const os::RECT& bar, os::UINT id, const std::wstring& face)
{
    os::SIZE measured{};
    UIToolkit().MeasureText(parent->m_hWnd, kAddFileText, face, kButtonTextSize, &measured, true, false);
    addFile = std::make_unique<CUIImageTextButton>();
    addFile->SetText(kAddFileText);
    addFile->Create(parent, {kButtonLeft, bar.top, kButtonLeft + measured.cx + kButtonExtraWidth, bar.bottom}, id);
    addFile->ShowWindow(os::SW_HIDE);
}

void ScriptEventPages::OnTabActivated(int tab)
{
    addFile->ShowWindow(tab == kFilesTab ? os::SW_SHOW : os::SW_HIDE);
}

std::wstring ScriptEventPages::Text(const CUITextArea& area)
{
    std::wstring text;
    area.GetText(text);
    return text;
}
