/*
 * Turns a picture and its size data into a painted preview and reports presses to the parent.
 * SetImage stores the picture, builds the three texts and marks the layout dirty; the next Draw
 * then runs Layout, which derives all positions from the client size and the measured text
 * heights. OnSize marks the layout dirty too. The picture is kept as a plain pointer, so it must
 * stay alive for as long as it is shown.
 */
#include "uikit/controls/CUIImageLable.h"

#include "platform/gfx/StringFormat.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

#include <cwchar>

namespace {

constexpr int kPictureGap = 4;
constexpr int kInfoGap = 10;
constexpr int kValueFontSize = 12;

// The format must hold exactly one conversion that takes a double.
std::wstring Format(const wchar_t* format, double value)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, format, value);
    return buffer;
}

// One font for the information lines, kept for the program's lifetime.
const gfx::Font& InfoFont(const std::wstring& face, float size)
{
    static const gfx::Font font(face, size, gfx::FontStyleRegular);
    return font;
}

}

CUIImageLable::CUIImageLable() = default;

CUIImageLable::~CUIImageLable() = default;

bool CUIImageLable::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    // A value font chosen before Create is kept; this one is only the fallback.
    if (!valueFont_)
        SetValueFont(kTextColour, L"", 0, kValueFontSize);
    const bool created = CUControls::Create(parent, rect, id, L"CUIImageLable");
    MeasureValueLine();
    framePen_ = CreatePen(os::RGB(144, 144, 144), 1);
    shadowPen_ = CreatePen(os::RGB(219, 219, 219), 1);
    linePen_ = CreatePen(0xF3F3F3, 1);
    hoverLinePen_ = CreatePen(0x393939, 1);
    defaultPicture_ = UIToolkit().GetResourceManager().GetPng(kDefaultPictureId);
    return created;
}

void CUIImageLable::SetImage(const gfx::Bitmap* image, int width, int height, float bytes)
{
    // The pointer alone decides: the same picture with new sizes or bytes leaves the old texts in
    // place.
    if (image && image == image_)
        return;
    // Without a picture the texts show zeros, whatever sizes were passed. Before Create the
    // default picture is still null, and Draw then paints nothing.
    if (!image) {
        image = defaultPicture_;
        width = height = 0;
        bytes = 0;
    }
    image_ = image;
    fileSize_ = bytes;
    widthText_ = L"宽度：" + std::to_wstring(width) + L"px";
    heightText_ = L"高度：" + std::to_wstring(height) + L"px";
    const double kb = double(bytes) / 1024.0;
    // 1536 bytes give 1.50KB and 3145728 bytes give 3.00M. Exactly 1024 KB is still written in KB,
    // because the test is strictly greater.
    sizeText_ = kb > 1024 ? Format(L"大小：%0.2fM", kb / 1024.0) : Format(L"大小：%0.2fKB", kb);
    SetLayoutDirty();
    Invalidate(false);
}

void CUIImageLable::Layout()
{
    const int captionHeight = textSize_.cy;
    // The square takes the height left under the caption. With a client height of 120, paddings of
    // 5, a caption of 16 and a gap_ of 4, the side is 120 - 5 - 5 - 16 - 4 - 4 = 86 and the top is
    // 29.
    boxSide_ = clientHeight_ - padding_.top - padding_.bottom - captionHeight - gap_ - kPictureGap;
    const int top = padding_.top + captionHeight + gap_ + kPictureGap;
    picturePos_ = {0, top};
    drawnWidth_ = drawnHeight_ = 0;
    if (image_ && image_->Width() > 0 && image_->Height() > 0) {
        // The longer side fills the square and the other is scaled by it. For a side of 90, a
        // 200x100 picture becomes 90x45 and moves down 22 to sit in the middle; a 100x200 one
        // becomes 45x90 and stays at the left edge. The size check above keeps the divisors from
        // being zero.
        if (image_->Width() > image_->Height()) {
            drawnWidth_ = boxSide_;
            drawnHeight_ = image_->Height() * boxSide_ / image_->Width();
            picturePos_.y = top + (boxSide_ - drawnHeight_) / 2;
        } else {
            drawnHeight_ = boxSide_;
            drawnWidth_ = image_->Width() * boxSide_ / image_->Height();
        }
    }
    infoLineHeight_ = boxSide_ / 3;
    // Centres the first text line in the top third of the square; Draw places the others one third
    // further down each.
    infoY_ = (boxSide_ / 3 - valueLineHeight_) / 2 + top;
    infoWidth_ = clientWidth_ - padding_.left - padding_.right - boxSide_ - kInfoGap;
}

void CUIImageLable::Draw(gfx::Graphics* g)
{
    if (!image_)
        return;
    if (IsLayoutDirty())
        Layout();
    const bool enabled = IsEnabled();
    if (const gfx::SolidBrush* caption = enabled ? textBrush_.get() : disabledTextBrush_.get()) {
        const gfx::Font font(textFont_.face, textFont_.size, textFont_.style);
        g->DrawString(text_, font,
                      {float(padding_.left), float(padding_.top), float(textSize_.cx), float(textSize_.cy)},
                      gfx::StringFormat::GenericTypographic(), *caption);
    }
    const float left = float(padding_.left);
    const float right = float(clientWidth_ - padding_.right);
    g->DrawLine(*linePen_, left, float(infoY_ - 4), right, float(infoY_ - 4));
    const float y1 = float(picturePos_.y);
    // The shadow is one pixel right and down and goes first, so that the frame and the picture
    // cover all but its right and bottom edges.
    g->DrawRectangle(*shadowPen_, 1, y1 + 1, float(drawnWidth_), float(drawnHeight_));
    g->DrawRectangle(*framePen_, 0, y1, float(drawnWidth_), float(drawnHeight_));
    g->DrawImage(*image_, gfx::RectF{0, y1, float(drawnWidth_), float(drawnHeight_)});
    const gfx::SolidBrush* info = enabled ? valueTextBrush_.get() : disabledTextBrush_.get();
    if (info) {
        const gfx::Font& font = InfoFont(valueFont_->face, valueFont_->size);
        // The texts follow the drawn width, not the square, so a narrow picture pulls them left.
        const float x = float(padding_.left + drawnWidth_ + kInfoGap);
        const std::wstring* lines[3] = {&widthText_, &heightText_, &sizeText_};
        for (int i = 0; i < 3; ++i)
            g->DrawString(*lines[i], font,
                          {x, float(infoY_ + i * infoLineHeight_), float(infoWidth_), float(infoLineHeight_)},
                          gfx::StringFormat::GenericTypographic(), *info);
    }
    // Disabled takes precedence over hover.
    const gfx::Pen* bottom = !enabled ? disabledLinePen_.get() : hover_ ? hoverLinePen_.get() : linePen_.get();
    g->DrawLine(*bottom, left, float(clientHeight_ - 1), right, float(clientHeight_ - 1));
}

void CUIImageLable::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    clientWidth_ = width;
    clientHeight_ = height;
    SetLayoutDirty();
}

void CUIImageLable::UpdateCursor(int x, int y)
{
    CUControls::UpdateCursor(x, y);
    // Repaints only on the first move inside; OnMouseLeave resets the flag for the next entry.
    if (!hover_) {
        hover_ = 1;
        Invalidate(false);
    }
}

void CUIImageLable::OnMouseLeave()
{
    if (hover_) {
        hover_ = 0;
        Invalidate(false);
    }
}

void CUIImageLable::OnLButtonDown(os::MouseFlags, os::POINT)
{
    SetFocus();
    NotifyParent(ToolkitMsg::ImageLabelClicked, 0);
}
