#pragma once
// The background tab: colour (or transparent), picture, repeat,
// attachment, position and size of a style record, on a copy the handle
// writes back with the chosen picture.
#include "editors/style/CNTabStyleBase.h"
#include "model/CStyleTable.h"
#include "uikit/controls/CUIColorButtom.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImagePanel.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUWndElemeValue.h"

#include "platform/gfx/Bitmap.h"

#include <memory>
#include <string>

class CNTabStyleBackGround : public CNTabStyleBase {
public:
    static constexpr os::UINT kColourId = 1570;
    static constexpr os::UINT kTransparentId = 1571;
    static constexpr os::UINT kPickId = 1572;
    static constexpr os::UINT kClearId = 1573;
    static constexpr os::UINT kRepeatId = 1574;
    static constexpr os::UINT kAttachmentId = 1576;
    static constexpr os::UINT kPositionXId = 1577;
    static constexpr os::UINT kPositionYId = 1578;
    static constexpr os::UINT kSizeXId = 1579;
    static constexpr os::UINT kSizeYId = 1580;
    static constexpr os::UINT kPreviewId = 1581;

    CNTabStyleBackGround();
    ~CNTabStyleBackGround() override;

    void CTabLoad() override;
    void CTabCommit() override;
    bool CTabIsModified() override;
    std::wstring CTabRefusal() override;
    void CTabBuild() override;

    void ShowRecord();
    void ReadControls();
    // Decodes the picture at the full path into the preview; a file that
    // does not decode changes nothing. False then.
    bool SetImage(const std::wstring& path);
    void ClearImage();

    const CStyleTable* GetEdited() const { return edited_.get(); }
    const std::wstring& ImagePath() const { return imagePath_; }
    const gfx::Bitmap* Preview() const { return preview_.get(); }
    CUIColorButtom& ColourButton() { return colour_; }
    CUIImageTextButton& TransparentToggle() { return transparent_; }
    CUIImageTextButton& PickButton() { return pick_; }
    CUIImageTextButton& ClearButton() { return clear_; }
    CUIEdit& RepeatBox() { return repeat_; }
    CUIEdit& AttachmentBox() { return attachment_; }
    CUWndElemeValue& PositionXBox() { return positionX_; }
    CUWndElemeValue& PositionYBox() { return positionY_; }
    CUWndElemeValue& SizeXBox() { return sizeX_; }
    CUWndElemeValue& SizeYBox() { return sizeY_; }

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void OnButtonClicked(os::LPARAM sender);
    void PickImage();
    std::wstring ImageUrl() const;
    void BuildValueRow(CUWndElemeValue& box, const wchar_t* caption, const wchar_t* const* keywords, int row,
                       os::UINT id);
    os::RECT Row(int row) const;

    std::unique_ptr<CStyleTable> edited_;
    const CStyleTable* loaded_ = nullptr;
    std::wstring imagePath_;
    std::unique_ptr<gfx::Bitmap> preview_;
    // The record's URL goes back as stored until the user picks or clears a
    // picture, also when it names no picture this tab can show.
    std::wstring storedUrl_;
    bool keepStoredUrl_ = false;
    std::int32_t reservedWord_ = 0;
    CUIColorButtom colour_;
    CUIImageTextButton transparent_;
    CUIImageTextButton pick_;
    CUIImageTextButton clear_;
    CUIEdit repeat_;
    CUIEdit attachment_;
    CUWndElemeValue positionX_;
    CUWndElemeValue positionY_;
    CUWndElemeValue sizeX_;
    CUWndElemeValue sizeY_;
    CUIImagePanel previewPanel_;
};
