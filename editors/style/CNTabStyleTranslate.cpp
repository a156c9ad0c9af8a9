/*
 * Adds two length rows to the shared transform rows and keeps them in the optional translate pair
 * of the edited copy. Building disables the origin boxes, and reading leaves the base's part of
 * the copy alone.
 */
#include "editors/style/CNTabStyleTranslate.h"

namespace {

const wchar_t kXCaption[] = L"X轴：";
const wchar_t kYCaption[] = L"Y轴：";

// An unset or unreadable length moves by nothing.
void ReadLength(const CUWndElemeValue& box, CUnitValue& length)
{
    std::wstring text;
    box.GetValue(&length, &text);
    // Turning unset into a zero pixel length lets ReadControls recognise "no movement" by
    // comparing with 0.
    if (length.IsUnset()) {
        length.value = 0;
        length.pixel = 0;
    }
}

}

void CNTabStyleTranslate::BuildLengthRow(CUWndElemeValue& box, const wchar_t* caption, int row, os::UINT id)
{
    box.SetLabel(caption, kCaptionGap, CUIEdit::kLabelLeft, kCaptionWidth, 1, CUIEdit::kNumber);
    box.Create(this, SubRowRect(row), id);
}

void CNTabStyleTranslate::CTabBuild()
{
    CNTabStyleTransform::CTabBuild();
    OriginXBox().Enable(false, false);
    OriginYBox().Enable(false, false);
    BuildLengthRow(translateX_, kXCaption, 0, kTranslateXId);
    BuildLengthRow(translateY_, kYCaption, 1, kTranslateYId);
    CTabLoad();
}

void CNTabStyleTranslate::CTabLoad()
{
    CNTabStyleTransform::CTabLoad();
    const CTranslateValue* translate = GetEdited()->translate.get();
    translateX_.SetValue(translate ? &translate->x : nullptr, L"");
    translateY_.SetValue(translate ? &translate->y : nullptr, L"");
}

void CNTabStyleTranslate::ReadControls()
{
    // The base version is not called, so the loaded time and origin stay in the copy. It also
    // means nothing creates the copy here: CTabLoad must have run.
    CTransformStyle& edited = *GetEdited();
    if (!edited.translate)
        edited.translate = std::make_unique<CTranslateValue>();
    ReadLength(translateX_, edited.translate->x);
    ReadLength(translateY_, edited.translate->y);
    // Both axes must be zero to drop the pair: an X of 10 with an unset Y is kept as (10, 0).
    if (edited.translate->x.value == 0.0f && edited.translate->y.value == 0.0f)
        edited.translate.reset();
}
