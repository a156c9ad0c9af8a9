#include "editors/style/CNTabStyleSkew.h"

#include "model/helpers/NumberHelpers.h"

namespace {

const wchar_t kXCaption[] = L"X轴：";
const wchar_t kYCaption[] = L"Y轴：";
constexpr int kPadTop = 4;

// Not a number counts as no skew on that axis.
float ReadAngle(const CUIEdit& edit)
{
    float value = 0;
    return ParseDouble(edit.GetText(), &value) ? value : 0.0f;
}

}

void CNTabStyleSkew::CTabBuild()
{
    CNTabStyleTransform::CTabBuild();
    BuildNumberRow(skewX_, kXCaption, SubRowRect(0), kSkewXId, kPadTop);
    BuildNumberRow(skewY_, kYCaption, SubRowRect(1), kSkewYId, kPadTop);
    CTabLoad();
}

void CNTabStyleSkew::CTabLoad()
{
    CNTabStyleTransform::CTabLoad();
    const CFloatPair* skew = GetEdited()->skew.get();
    // Negative angles are shown too, so that a load and a commit keep them.
    skewX_.SetText(skew ? FormatFloatCompact(skew->x) : L"", true);
    skewY_.SetText(skew ? FormatFloatCompact(skew->y) : L"", true);
}

void CNTabStyleSkew::ReadControls()
{
    CNTabStyleTransform::ReadControls();
    CTransformStyle& edited = *GetEdited();
    if (!edited.skew)
        edited.skew = std::make_unique<CFloatPair>();
    edited.skew->x = ReadAngle(skewX_);
    edited.skew->y = ReadAngle(skewY_);
    if (edited.skew->x == 0.0f && edited.skew->y == 0.0f)
        edited.skew.reset();
}
