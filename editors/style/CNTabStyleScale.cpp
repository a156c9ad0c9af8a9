/*
 * Adds two factor rows to the shared transform rows and moves them to and from the optional scale
 * pair of the edited copy.
 */
#include "editors/style/CNTabStyleScale.h"

#include "model/helpers/NumberHelpers.h"

namespace {

const wchar_t kXCaption[] = L"X轴：";
const wchar_t kYCaption[] = L"Y轴：";
constexpr int kPadTop = 4;

float ReadFactor(const CUIEdit& edit)
{
    float value = 0;
    // Zero is accepted as a factor; only negative or unparsable text falls back to 1.
    return ParseDouble(edit.GetText(), &value) && value >= 0 ? value : 1.0f;
}

std::wstring ShowFactor(float value)
{
    return value >= 0 ? FormatFloatCompact(value) : L"";
}

}

void CNTabStyleScale::CTabBuild()
{
    CNTabStyleTransform::CTabBuild();
    BuildNumberRow(scaleX_, kXCaption, SubRowRect(0), kScaleXId, kPadTop);
    BuildNumberRow(scaleY_, kYCaption, SubRowRect(1), kScaleYId, kPadTop);
    CTabLoad();
}

void CNTabStyleScale::CTabLoad()
{
    CNTabStyleTransform::CTabLoad();
    const CFloatPair* scale = GetEdited()->scale.get();
    scaleX_.SetText(scale ? ShowFactor(scale->x) : L"", true);
    scaleY_.SetText(scale ? ShowFactor(scale->y) : L"", true);
}

void CNTabStyleScale::ReadControls()
{
    CNTabStyleTransform::ReadControls();
    CTransformStyle& edited = *GetEdited();
    if (!edited.scale)
        edited.scale = std::make_unique<CFloatPair>();
    edited.scale->x = ReadFactor(scaleX_);
    edited.scale->y = ReadFactor(scaleY_);
    // The pair is dropped only when both factors end up as 1: "1.5" and "-2" read as (1.5, 1) and
    // stay, while "1" and "-2" read as (1, 1) and leave no scale.
    if (edited.scale->x == 1.0f && edited.scale->y == 1.0f)
        edited.scale.reset();
}
