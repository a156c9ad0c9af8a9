#pragma once
// The body of the referenced-files dialogs (of one page, of the whole
// project): the list as text, one file and a ";" per line, files added
// from the project's picker, and OK that stores the list only when it
// changed and the user agrees.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <string>
#include <vector>

class CUIImageTextButton;
class CUIText;
class CUITextArea;

class CNDialogUsingBase : public CUIDialogShadow {
public:
    static constexpr os::UINT kLabelId = 1560;
    static constexpr os::UINT kAddId = 1561;
    static constexpr os::UINT kTextId = 1562;
    static constexpr int kBodyWidth = 542;
    static constexpr int kBodyHeight = 280;

    ~CNDialogUsingBase() override;

    // The text's files: split at ";", trimmed, empty ones and later copies
    // (any letter case) dropped; lower-cased when asked.
    static std::vector<std::wstring> ParseList(const std::wstring& text, bool lowerCase);
    // As many entries, each found in the old list (trimmed, any case).
    static bool IsSameList(const std::vector<std::wstring>& newList, const std::vector<std::wstring>& oldList);
    CUITextArea* GetTextArea() const { return text_.get(); }

protected:
    // lowerCase: the list is kept in lower case, and so is the shown text
    // once a file is added.
    CNDialogUsingBase(std::wstring title, std::wstring question, bool lowerCase);

    // The stored list; null when there is nothing to edit.
    virtual const std::vector<std::wstring>* StoredList() const = 0;
    // Replaces the stored list; false keeps the dialog open.
    virtual bool StoreList(std::vector<std::wstring> list) = 0;

    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void OnAddFile();

    std::wstring title_;
    std::wstring question_;
    bool lowerCase_;
    std::unique_ptr<CUIText> label_;
    std::unique_ptr<CUIImageTextButton> add_;
    std::unique_ptr<CUITextArea> text_;
};
