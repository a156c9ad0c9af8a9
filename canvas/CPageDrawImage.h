#pragma once
#include <memory>

#include "canvas/CPageDivDraw.h"

// The draw object of a picture element: the picture inside the element's
// own borders, or a placeholder picture while the element has none.
class CPageDrawImage : public CPageDivDraw {
public:
    explicit CPageDrawImage(const CConfigColors* overlayOptions);

    void Paint() override;
    void SetImage(std::shared_ptr<CD2DImageHolder> image) override { picture_ = std::move(image); }
    bool PaintBackground() override { return true; }
    const std::shared_ptr<CD2DImageHolder>& GetImage() const { return picture_; }

private:
    void PaintPlaceholder();

    std::shared_ptr<CD2DImageHolder> picture_;
};
