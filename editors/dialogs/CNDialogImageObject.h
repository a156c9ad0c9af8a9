#pragma once
// "图片对象": the named picture of an element, with whether a visitor may
// upload a replacement and how an uploaded picture is resized. Saving is
// one undoable step on the current view.
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <string>

class CElemeBaseAttrModel;
class CPageView;
class CUIEdit;
class CUISelectButtom;
struct CImageAttr;
namespace gfx {
class Bitmap;
}

class CNDialogImageObject : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 14567;
    static constexpr os::UINT kSelectId = 14568;
    static constexpr os::UINT kUploadId = 14569;
    static constexpr os::UINT kHandlingId = 14570;
    static constexpr os::UINT kInfoId = 14567;
    static constexpr int kBodyWidth = 410;
    static constexpr int kBodyHeight = 230;
    static constexpr os::RECT kPreviewRect{280, 92, 390, 202};

    // The element is not owned; the current view records the undo step.
    explicit CNDialogImageObject(CElemeBaseAttrModel* element);
    ~CNDialogImageObject() override;

    // The element's record equals the new one in upload, handling and size,
    // and in path and name ignoring case and surrounding blanks.
    bool IsUnchanged(const CImageAttr& record) const;
    bool HasPreview() const { return preview_ != nullptr; }
    const std::wstring& GetRelativePath() const { return relativePath_; }
    CUIEdit* GetNameEdit() const { return name_.get(); }
    CUIEdit* GetHandlingEdit() const { return handling_.get(); }
    CUISelectButtom* GetUploadSelector() const { return upload_.get(); }
    CUISelectButtom* GetSelectSelector() const { return select_.get(); }
    CUIEdit* GetInfoEdit() const { return info_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void Draw(gfx::Graphics* g) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void CreateControls();
    void LoadImageObject();
    void OnSelectImage();
    // The preview and the picture's size from the file; false when it is no
    // picture this program reads.
    bool LoadPreview(const std::wstring& fullPath);
    CImageAttr BuildRecord() const;

    CElemeBaseAttrModel* element_;
    CPageView* view_ = nullptr;
    std::wstring fullPath_;
    std::wstring relativePath_;
    int fileSize_ = 0;
    os::SIZE pictureSize_{0, 0};
    std::unique_ptr<gfx::Bitmap> preview_;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUISelectButtom> select_;
    std::unique_ptr<CUISelectButtom> upload_;
    std::unique_ptr<CUIEdit> handling_;
    std::unique_ptr<CUIEdit> info_;
};
