#pragma once
// A keyframe property by its CSS name, as the animation editor makes one.
#include "model/animation/AnimPropertyKind.h"
#include "model/animation/KeyFrameProperty.h"

namespace tavrotest {

inline KeyFrameProperty Property(const wchar_t* name, float value)
{
    KeyFrameProperty property;
    property.name = name;
    property.kind = GetAnimPropertyKind(name);
    property.value.value = value;
    return property;
}

}
