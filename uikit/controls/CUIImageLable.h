#pragma once
// An image preview: a caption line, a square picture area that fits the
// image keeping its aspect ratio, and three lines of information (width,
// height, file size). A press tells the parent with
// ToolkitMsg::ImageLabelClicked (wParam 0).
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"

class CUIImageLable : public CUControls {
public:
    static constexpr os::UINT kDefaultPictureId = 169;

    CUIImageLable();
    ~CUIImageLable() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    // Nothing when the image is the one shown; null shows the default picture.
    void SetImage(const gfx::Bitmap* image, int width, int height, float bytes);

    const std::wstring& WidthText() const { return widthText_; }
    const std::wstring& HeightText() const { return heightText_; }
    const std::wstring& SizeText() const { return sizeText_; }
    os::SIZE DrawnSize() const { return {drawnWidth_, drawnHeight_}; }

    void UpdateCursor(int x, int y) override;
    void OnMouseLeave() override;
    void Draw(gfx::Graphics* g) override;

protected:
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;

private:
    void Layout();

    float fileSize_ = 0;
    const gfx::Bitmap* image_ = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    std::wstring widthText_;
    std::wstring heightText_;
    std::wstring sizeText_;
    int boxSide_ = 0;
    os::POINT picturePos_;
    int infoLineHeight_ = 0;
    int infoY_ = 0;
    int infoWidth_ = 0;
    std::unique_ptr<gfx::Pen> framePen_;
    std::unique_ptr<gfx::Pen> shadowPen_;
    std::unique_ptr<gfx::Pen> linePen_;
    std::unique_ptr<gfx::Pen> hoverLinePen_;
    int hover_ = 0;
    const gfx::Bitmap* defaultPicture_ = nullptr;
};
