/*
 * Declares a tab that keeps two views of one shadow: the handle's record, used for comparison, and
 * an owned copy that the controls are read into before it is compared and committed.
 */
#pragma once
// The box-shadow tab: kind, the two offsets, blur and spread (pixels only)
// and the colour, over an edited copy of the target's shadow.
#include "editors/style/CNTabStyleBase.h"
#include "model/CShadowStyle.h"
#include "uikit/controls/CUIColorButtom.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUWndElemeValue.h"

#include <array>
#include <memory>

class CNTabStyleShadow : public CNTabStyleBase {
public:
    static constexpr os::UINT kKindId = 1572;
    // The four length ids must stay consecutive and in the order of Length, because they are
    // computed from this one.
    static constexpr os::UINT kOffsetXId = 1573;
    static constexpr os::UINT kOffsetYId = 1574;
    static constexpr os::UINT kBlurId = 1575;
    static constexpr os::UINT kSpreadId = 1576;
    static constexpr os::UINT kColourId = 1577;
    // Indexes the length boxes; kLengthCount must stay last, as it sizes the array.
    enum Length { kOffsetX, kOffsetY, kBlur, kSpread, kLengthCount };

    CNTabStyleShadow();
    ~CNTabStyleShadow() override;

    void CTabLoad() override;
    void CTabCommit() override;
    bool CTabIsModified() override;
    void CTabBuild() override;

    CUIEdit& KindBox() { return kind_; }
    CUWndElemeValue& LengthBox(Length which) { return lengths_[which]; }
    CUIColorButtom& ColourButton() { return colour_; }
    const CShadowStyle* GetEdited() const { return edited_.get(); }

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void ReadControls();

    CUIEdit kind_;
    std::array<CUWndElemeValue, kLengthCount> lengths_;
    CUIColorButtom colour_;
    // Null after loading a target without a shadow, until ReadControls creates it.
    std::unique_ptr<CShadowStyle> edited_;
    // Points at the handle's record and is not owned here.
    const CShadowStyle* loaded_ = nullptr;
};
