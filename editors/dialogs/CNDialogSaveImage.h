#pragma once
// "保存图片": exports the current page as a PNG, JPG, GIF or BMP picture
// into a folder; the choices stay with the page for its next export.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <string>

class CPageView;
class CUIEdit;
class CUIImageTextButton;
class CUISelectButtom;

class CNDialogSaveImage : public CUIDialogShadow {
public:
    static constexpr os::UINT kTypeId = 12340;
    static constexpr os::UINT kFlagId = 12341;
    static constexpr os::UINT kBorderId = 12342;
    static constexpr os::UINT kTransparentId = 12343;
    static constexpr os::UINT kNameId = 12344;
    static constexpr os::UINT kFolderId = 12345;
    static constexpr os::UINT kBrowseId = 12346;
    static constexpr int kBodyWidth = 380;
    static constexpr int kBodyHeight = 290;
    enum Row { kTypeRow, kMaxSizeRow, kGuidesRow, kBorderRow, kTransparentRow, kRowCount };

    CNDialogSaveImage();
    ~CNDialogSaveImage() override;

    // "png", "gif", "jpg", "bmp" for 0 to 3; empty otherwise.
    static std::wstring GetExtension(int type);
    CUISelectButtom* GetSelector(int row) const { return selectors_[row].get(); }
    CUIEdit* GetNameEdit() const { return name_.get(); }
    CUIEdit* GetFolderEdit() const { return folder_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void MakeSelector(int row, const wchar_t* caption, os::UINT id);
    void LoadSettings();
    void OnBrowse();
    // The selected item's value, or the fallback.
    int SelectedValue(int row, int fallback) const;

    CPageView* view_ = nullptr;
    std::unique_ptr<CUISelectButtom> selectors_[kRowCount];
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUIEdit> folder_;
    std::unique_ptr<CUIImageTextButton> browse_;
};
