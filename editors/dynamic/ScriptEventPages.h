#pragma once
// The tab strip of the script event dialogs: "Js脚本", "Js全局脚本",
// "引用文件" and "描述", each a multi-line text area filling the strip below
// its tab row, and the button "添加引用文件" at the left of the dialog's
// button bar, shown only while "引用文件" is.
#include <memory>
#include <string>

#include "platform/os/WinTypes.h"

class CUIImageTextButton;
class CUITabs;
class CUITextArea;
namespace os {
class CWnd;
}

struct ScriptEventPages {
    static constexpr int kFilesTab = 2;

    ScriptEventPages();
    ~ScriptEventPages();

    // The strip takes tabsId, the areas the four ids after it.
    void Create(os::CWnd* parent, const os::RECT& rect, os::UINT tabsId);

    // The button level with the dialog's OK button (bar: its rectangle).
    void CreateAddButton(os::CWnd* parent, const os::RECT& bar, os::UINT id, const std::wstring& face);
    // The strip's TabActivated with the new tab's index.
    void OnTabActivated(int tab);

    static std::wstring Text(const CUITextArea& area);

    std::unique_ptr<CUITabs> tabs;
    std::unique_ptr<CUITextArea> script;
    std::unique_ptr<CUITextArea> global;
    std::unique_ptr<CUITextArea> files;
    std::unique_ptr<CUITextArea> description;
    std::unique_ptr<CUIImageTextButton> addFile;
};
