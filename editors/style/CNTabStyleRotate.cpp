/*
 * Adds one angle row under the shared transform rows and carries it between the box and the rotate
 * field of the edited copy; each override runs the base step first.
 */
#include "editors/style/CNTabStyleRotate.h"

#include "model/helpers/NumberHelpers.h"

namespace {

const wchar_t kCaption[] = L"弧度：";
constexpr int kPadTop = 4;

}

void CNTabStyleRotate::CTabBuild()
{
    CNTabStyleTransform::CTabBuild();
    BuildNumberRow(rotate_, kCaption, SubRowRect(0), kRotateId, kPadTop);
    CTabLoad();
}

void CNTabStyleRotate::CTabLoad()
{
    CNTabStyleTransform::CTabLoad();
    const float rotation = GetEdited()->rotate;
    // A negative angle is not shown; it is saved as 0 unless one is typed.
    rotate_.SetText(rotation >= 0 ? FormatFloatCompact(rotation) : L"", true);
}

void CNTabStyleRotate::ReadControls()
{
    // The base call creates the copy when there is none, so GetEdited() can be dereferenced below.
    CNTabStyleTransform::ReadControls();
    float rotation = 0;
    GetEdited()->rotate = ParseDouble(rotate_.GetText(), &rotation) ? rotation : 0.0f;
}
