/*
 * Keeps an animation's keyframes and turns the whole animation into CSS text. WriteCss gathers the
 * declarations once in a list, then appends that list unprefixed and, if the application's
 * configuration asks for it, once per vendor prefix; WriteKeyframesCss is run for the same
 * prefixes. Output is appended to the caller's strings, so earlier text in them survives.
 */
#include "animation/CAnimationData.h"

#include "model/helpers/NumberHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"

#include <vector>

KeyFrames* CAnimationData::AddKeyFrame(const KeyFrames& keyframe)
{
    return &keyframes.emplace_back(keyframe);
}

KeyFrames* CAnimationData::FindKeyFrame(const std::wstring& id)
{
    for (KeyFrames& keyframe : keyframes)
        if (keyframe.id == id)
            return &keyframe;
    return nullptr;
}

namespace {

const wchar_t* const kVendorPrefixes[] = {L"-webkit-", L"-moz-", L"-o-", L"-ms-"};

void AppendPrefixedDeclarations(const std::vector<std::wstring>& declarations, std::wstring& out,
                                const std::wstring& prefix)
{
    for (const std::wstring& declaration : declarations)
        out += prefix + declaration;
}

// Matches by the start of the name, so translateX and translateY both count as translate.
bool IsTransformPart(const std::wstring& name)
{
    for (const wchar_t* part : {L"translate", L"scale", L"skew", L"rotate"})
        if (StartsWith(name, part, true))
            return true;
    return false;
}

}

void CAnimationData::WriteCss(std::wstring& declarations, std::wstring& keyframesText,
                              const std::wstring& suffix) const
{
    std::vector<std::wstring> list;
    // With name "fade" and suffix "!important" the first entry is
    // "animation-name:fade!important;". The vendor prefix is left off so that the list can be
    // reused for each one.
    auto add = [&](const wchar_t* property, const std::wstring& value) {
        list.push_back(std::wstring(property) + L":" + value + suffix + L";");
    };
    add(L"animation-name", name);
    add(L"animation-duration", FormatFloatKeepDecimal(duration) + L"s");
    if (!timing.empty())
        add(L"animation-timing-function", timing);
    if (delay > 0.0f)
        add(L"animation-delay", FormatFloatKeepDecimal(delay) + L"s");
    // Only negative counts become infinite; 0 is written as 0.
    add(L"animation-iteration-count", iterationCount < 0 ? std::wstring(L"infinite") : std::to_wstring(iterationCount));
    if (!direction.empty())
        add(L"animation-direction", direction);
    if (!playState.empty())
        add(L"animation-play-state", playState);
    if (!fillMode.empty())
        add(L"animation-fill-mode", fillMode);

    const bool prefixed = TheApp().GetConfig().cssVendorPrefixes != 0;
    AppendPrefixedDeclarations(list, declarations, L"");
    if (prefixed)
        for (const wchar_t* prefix : kVendorPrefixes)
            AppendPrefixedDeclarations(list, declarations, prefix);
    WriteKeyframesCss(keyframesText, L"");
    if (prefixed)
        for (const wchar_t* prefix : kVendorPrefixes)
            WriteKeyframesCss(keyframesText, prefix);
}

void CAnimationData::WriteKeyframesCss(std::wstring& keyframesText, const std::wstring& prefix) const
{
    std::wstring block = L"@" + prefix + L"keyframes " + name + L"{";
    for (const KeyFrames& keyframe : keyframes) {
        block += keyframe.text + L"{";
        // In CSS a later transform declaration replaces an earlier one in the same block, so the
        // parts are collected here: translateX(10px) and rotate(5deg) become one
        // "transform:translateX(10px) rotate(5deg);".
        std::wstring transform;
        for (const KeyFrameProperty& property : keyframe.properties) {
            if (IsTransformPart(property.name))
                transform += property.valueText + L" ";
            else
                block += property.name + L":" + property.valueText + L";";
        }
        // Only transform takes the vendor prefix here; other properties are written under their
        // stored names.
        if (!transform.empty())
            block += prefix + L"transform:" + TrimText(transform) + L";";
        block += L"}";
    }
    keyframesText += block + L"}\r\n";
}
