/*
 * Turns an animation into two CSS texts, the declarations for an element's rule and the keyframes
 * blocks, both appended to the caller's strings. WriteAnimationCss builds the declarations once,
 * unprefixed, and repeats that list for each vendor prefix when the site configuration asks for
 * it. It then has WriteKeyframesCss build a block for the same prefixes.
 */
#include "generate/AnimationCss.h"

#include <vector>

#include "generate/CSiteServices.h"
#include "model/animation/CAnimationData.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CConfigStore.h"

namespace {

const wchar_t* const kVendorPrefixes[] = {L"-webkit-", L"-moz-", L"-o-", L"-ms-"};

void AppendPrefixedDeclarations(const std::vector<std::wstring>& declarations, std::wstring& out,
                                const std::wstring& prefix)
{
    for (const std::wstring& declaration : declarations)
        out += prefix + declaration;
}

bool IsTransformPart(const std::wstring& name)
{
    // Compares only the beginning of the name, so translateX and rotate3d count as well.
    for (const wchar_t* part : {L"translate", L"scale", L"skew", L"rotate"})
        if (StartsWith(name, part, true))
            return true;
    return false;
}

}

void WriteAnimationCss(const CAnimationData& animation, std::wstring& declarations, std::wstring& keyframesText,
                       const std::wstring& suffix)
{
    std::vector<std::wstring> list;
    // The suffix goes before the semicolon: name "fade" with "!important" gives
    // "animation-name:fade!important;".
    auto add = [&](const wchar_t* property, const std::wstring& value) {
        list.push_back(std::wstring(property) + L":" + value + suffix + L";");
    };
    add(L"animation-name", animation.name);
    add(L"animation-duration", FormatFloatKeepDecimal(animation.duration) + L"s");
    if (!animation.timing.empty())
        add(L"animation-timing-function", animation.timing);
    if (animation.delay > 0.0f)
        add(L"animation-delay", FormatFloatKeepDecimal(animation.delay) + L"s");
    // A negative count stands for endless repetition; 0 is written as 0.
    add(L"animation-iteration-count", animation.iterationCount < 0 ? std::wstring(L"infinite")
                                                             : std::to_wstring(animation.iterationCount));
    if (!animation.direction.empty())
        add(L"animation-direction", animation.direction);
    if (!animation.playState.empty())
        add(L"animation-play-state", animation.playState);
    if (!animation.fillMode.empty())
        add(L"animation-fill-mode", animation.fillMode);

    const bool prefixed = SiteServices().GetConfig().cssVendorPrefixes != 0;
    AppendPrefixedDeclarations(list, declarations, L"");
    if (prefixed)
        for (const wchar_t* prefix : kVendorPrefixes)
            AppendPrefixedDeclarations(list, declarations, prefix);
    WriteKeyframesCss(animation, keyframesText, L"");
    if (prefixed)
        for (const wchar_t* prefix : kVendorPrefixes)
            WriteKeyframesCss(animation, keyframesText, prefix);
}

void WriteKeyframesCss(const CAnimationData& animation, std::wstring& keyframesText, const std::wstring& prefix)
{
    std::wstring block = L"@" + prefix + L"keyframes " + animation.name + L"{";
    for (const KeyFrames& keyframe : animation.keyframes) {
        block += keyframe.text + L"{";
        // Of several transform declarations in one rule CSS applies only the last, so the parts
        // are gathered first: "translateX(5px)" and "rotate(9deg)" become
        // "transform:translateX(5px) rotate(9deg);". The property name is not written, so
        // valueText must hold the whole function.
        std::wstring transform;
        for (const KeyFrameProperty& property : keyframe.properties) {
            if (IsTransformPart(property.name))
                transform += property.valueText + L" ";
            else
                block += property.name + L":" + property.valueText + L";";
        }
        // The transform property takes the block's prefix too, while the other properties are
        // written without it.
        if (!transform.empty())
            block += prefix + L"transform:" + TrimText(transform) + L";";
        block += L"}";
    }
    keyframesText += block + L"}\r\n";
}
