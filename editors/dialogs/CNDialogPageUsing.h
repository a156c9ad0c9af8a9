#pragma once
// "视图引用文件": the script and style files the current page refers to,
// edited as text, one file and a ";" per line.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <string>
#include <vector>

class CPageView;
class CUIImageTextButton;
class CUIText;
class CUITextArea;

class CNDialogPageUsing : public CUIDialogShadow {
public:
    static constexpr os::UINT kLabelId = 1560;
    static constexpr os::UINT kAddId = 1561;
    static constexpr os::UINT kTextId = 1562;
    static constexpr int kBodyWidth = 542;
    static constexpr int kBodyHeight = 280;

    CNDialogPageUsing();
    ~CNDialogPageUsing() override;

    // The text's files: split at ";", trimmed, empty ones and later copies
    // (any letter case) dropped.
    static std::vector<std::wstring> ParseList(const std::wstring& text);
    // As many entries, each found in the old list (trimmed, any case).
    static bool IsSameList(const std::vector<std::wstring>& newList, const std::vector<std::wstring>& oldList);
    CUITextArea* GetTextArea() const { return text_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void OnAddFile();

    CPageView* view_ = nullptr;
    std::unique_ptr<CUIText> label_;
    std::unique_ptr<CUIImageTextButton> add_;
    std::unique_ptr<CUITextArea> text_;
};
