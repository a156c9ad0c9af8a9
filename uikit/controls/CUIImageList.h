#pragma once
// A wrapping grid of thumbnails with a caption under each; single or Shift
// multiple selection and a hover box. The thumbnails fill in from a
// worker thread (CUIThumbLoader) as the files are decoded.
#include "uikit/base/CUControls.h"
#include "uikit/controls/CUIThumbLoader.h"

#include <memory>
#include <vector>

namespace ImageListMsg {
// A press on an item (wParam the item, lParam the list).
constexpr os::UINT ItemPressed = 0x142C;
}

class CUIImageList : public CUControls {
public:
    static constexpr int kCaptionBand = 24;
    static constexpr int kDefaultPicture = 169;

    CUIImageList();
    ~CUIImageList() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void AddItemNoLoad(ImageListItem* item);
    void AddItem(ImageListItem* item);
    void RestartLoader();
    void ClearItems();
    int GetItemCount() const { return int(items_.size()); }
    const std::vector<ImageListItem*>& GetSelection() const { return selection_; }
    void SetMultiSelect(bool allowed) { multiSelect_ = allowed ? 1 : 0; }
    ImageListItem* GetItem(int index) const { return items_[std::size_t(index)].get(); }
    const CUIThumbLoader* Loader() const { return loader_.get(); }

    void CreateResources() override;
    void Draw(gfx::Graphics* g) override;

protected:
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;

private:
    int BoxWidth() const { return cellPadding_.left + cellWidth_ + cellPadding_.right; }
    int BoxHeight() const { return cellPadding_.top + cellHeight_ + cellPadding_.bottom + kCaptionBand; }
    void StartLoader();

    int cellWidth_ = 50;
    int cellHeight_ = 50;
    os::RECT cellPadding_{10, 10, 10, 5};
    std::vector<std::shared_ptr<ImageListItem>> items_;
    std::vector<ImageListItem*> selection_;
    const gfx::Bitmap* defaultPicture_ = nullptr;
    int fontHeight_ = 0;
    int captionOffset_ = 0;
    std::unique_ptr<gfx::SolidBrush> cellBrush_;
    std::unique_ptr<gfx::SolidBrush> hoverBrush_;
    std::unique_ptr<gfx::SolidBrush> selectedBrush_;
    std::unique_ptr<gfx::SolidBrush> highlightTextBrush_;
    std::shared_ptr<CUIThumbLoader> loader_;
    int multiSelect_ = 1;
    int hover_ = -1;
    int paintedCount_ = 0;
};
