#pragma once
// "页面属性": renames the current page's file (its generated page and its
// file-pane entry follow), changes its title and two switches, and saves
// the page at once.
#include "generate/PageChanges.h"
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <string>

class CPageView;
class CUIEdit;
class CUIImageTextButton;
struct CPageData;

class CNDialogPageProperty : public CUIDialogShadow {
public:
    static constexpr os::UINT kEditId = 1560;
    static constexpr os::UINT kSwitchId = 1570;
    static constexpr int kBodyWidth = 380;
    static constexpr int kBodyHeight = 180;

    CNDialogPageProperty();
    ~CNDialogPageProperty() override;

    // The text before the first "."; empty without one.
    static std::wstring GetBaseName(const std::wstring& fileName);
    // ASCII letters, digits and "_", not starting with a digit, two or more.
    static bool IsValidName(const std::wstring& name);

    CUIEdit* GetNameEdit() const { return name_.get(); }
    CUIEdit* GetTitleEdit() const { return title_.get(); }
    CUIImageTextButton* GetScriptSwitch() const { return script_.get(); }
    CUIImageTextButton* GetPositionSwitch() const { return position_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // Shows the text with OK; the dialog stays open.
    void Refuse(const std::wstring& text, CUIEdit* focus);
    void MakeSwitch(std::unique_ptr<CUIImageTextButton>& slot, const wchar_t* text, int left, bool checked);
    // Moves the page file, then its generated page, saves it and renames
    // its file-pane entry; false (nothing changed) when the move fails.
    bool Rename(const std::wstring& newFileName, const PageProperties& properties);

    CPageView* view_ = nullptr;
    CPageData* page_ = nullptr;
    std::wstring extension_;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUIEdit> title_;
    std::unique_ptr<CUIImageTextButton> script_;
    std::unique_ptr<CUIImageTextButton> position_;
};
