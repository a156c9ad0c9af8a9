#pragma once
#include <memory>

#include "canvas/CPageDivDraw.h"
#include "model/CBorderSide.h"

// The draw object of a form control (text box, button, check box, radio
// button, select, text area), painted in a fixed look.
class CPageInputDraw : public CPageDivDraw {
public:
    // Input type codes of a text-like input.
    static constexpr int kTextInput = 1;
    static constexpr int kFileInput = 2;
    static constexpr int kButtonInput = 7;
    static constexpr int kResetInput = 8;
    static constexpr int kPasswordInput = 9;
    static constexpr int kSubmitInput = 10;

    explicit CPageInputDraw(const CConfigColors* overlayOptions);
    ~CPageInputDraw() override;

    void Paint() override;
    float GetTextBlockHeight() const override;
    CDrawPen* GetOutlinePen(const CBorderSide* side) override;
    void PaintBorder(bool alwaysOutline) override;

private:
    void PaintTextInput();
    void PaintToggle(bool round);
    void PaintTextArea();
    void PaintButton();
    void PaintSelect();
    // The dark arrow of a 20 x 20 cell (zoomed) with its top-left corner there.
    void PaintArrow(float cellX, float cellY, bool pointingUp);
    bool HasBackgroundColour() const;

    CBorderSide defaultSide_;
    std::unique_ptr<CDrawPen> greyPen_;
    int controlAlpha_ = 255;
};
