/*
 * Turns a property name into its numeric kind code by walking a small static table and taking the
 * first entry that matches without regard to case; a name that matches no entry falls through to
 * None, which is 0.
 */
#include "model/animation/AnimPropertyKind.h"

#include "model/helpers/TextHelpers.h"

#include <utility>

std::int32_t GetAnimPropertyKind(const std::wstring& name)
{
    static const std::pair<const wchar_t*, std::int32_t> kinds[] = {
        {L"opacity", AnimPropertyKind::Opacity},   {L"background-color", AnimPropertyKind::BackgroundColor},
        {L"translateX", AnimPropertyKind::TranslateX}, {L"translateY", AnimPropertyKind::TranslateY},
        {L"scaleX", AnimPropertyKind::ScaleX},     {L"scaleY", AnimPropertyKind::ScaleY},
        {L"skewX", AnimPropertyKind::SkewX},       {L"skewY", AnimPropertyKind::SkewY},
        {L"rotate", AnimPropertyKind::Rotate},
    };
    for (const auto& [known, kind] : kinds)
        if (IsSameTextNoCase(name, known))
            return kind;
    return AnimPropertyKind::None;
}
