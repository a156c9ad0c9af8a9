#pragma once
// The base of the transform tabs (rotate, scale, skew, translate): the
// transition time and the transform origin over an edited copy of the
// target's transform. Subclasses add their rows below the separator and
// read their part of the record in ReadControls; comparing and committing
// the whole record is shared.
#include "editors/style/CNTabStyleBase.h"
#include "model/CTransformStyle.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUWndElemeValue.h"

#include "platform/gfx/Pen.h"

#include <memory>

class CNTabStyleTransform : public CNTabStyleBase {
public:
    static constexpr os::UINT kTimeId = 1260;
    static constexpr os::UINT kOriginXId = 1261;
    static constexpr os::UINT kOriginYId = 1262;
    // The first id of a subclass's own rows.
    static constexpr os::UINT kFirstRowId = 1263;
    static constexpr int kContentLeft = 10;
    static constexpr int kContentTop = 0;
    static constexpr int kCaptionWidth = 90;
    static constexpr int kCaptionGap = 10;
    static constexpr int kRowWidth = 250;
    static constexpr int kRowHeight = 30;
    static constexpr int kRowGap = 10;

    CNTabStyleTransform();
    ~CNTabStyleTransform() override;

    void CTabLoad() override;
    void CTabCommit() override;
    bool CTabIsModified() override;
    std::wstring CTabRefusal() override;
    void CTabBuild() override;
    // Writes the controls into the edited copy.
    virtual void ReadControls();

    void Draw(gfx::Graphics* g) override;

    // The rectangle of a subclass's row (0 the first below the separator).
    os::RECT SubRowRect(int row) const;
    int SeparatorY() const { return separatorY_; }
    const CTransformStyle* GetLoaded() const { return loaded_; }
    CTransformStyle* GetEdited() const { return edited_.get(); }
    CUIEdit& TimeBox() { return time_; }
    CUWndElemeValue& OriginXBox() { return originX_; }
    CUWndElemeValue& OriginYBox() { return originY_; }

    // A number edit of a subclass row, styled as the time box.
    void BuildNumberRow(CUIEdit& edit, const wchar_t* caption, const os::RECT& rect, os::UINT id, int padTop);

private:
    void BuildOriginRow(CUWndElemeValue& box, const wchar_t* caption, const wchar_t* const* keywords, int row,
                        os::UINT id);
    void ReadOrigin(CUWndElemeValue& box, CBackgroundPosition& half) const;

    CUIEdit time_;
    CUWndElemeValue originX_;
    CUWndElemeValue originY_;
    // The origin's texts as loaded: an origin typed where no transform is
    // set would be dropped on OK, so it is refused instead.
    std::wstring shownOriginX_;
    std::wstring shownOriginY_;
    std::unique_ptr<gfx::Pen> separatorPen_;
    const CTransformStyle* loaded_ = nullptr;
    std::unique_ptr<CTransformStyle> edited_;
    int separatorY_ = 0;
};
