/*
 * Checks the CSS text written for an animation: the declarations that go into a style rule and the
 * keyframes block that goes with them. Small builders fill an animation and its properties, the
 * writers turn them into two strings, and the tests compare these whole or search them for parts.
 * The vendor prefix switch lives in the shared site configuration, so a guard object sets it for a
 * scope and puts it back.
 */
#include "generate/AnimationCss.h"
#include "generate/CSiteServices.h"
#include "model/animation/CAnimationData.h"
#include "store/CConfigStore.h"

#include <gtest/gtest.h>

namespace animation_css_test {

// Sets the shared prefix switch for one scope. The old value is read in the initialiser list,
// before the body overwrites it, and the destructor restores it even when a test returns early.
struct VendorPrefixes {
    explicit VendorPrefixes(int on) : saved(SiteServices().GetConfig().cssVendorPrefixes)
    {
        SiteServices().GetConfig().cssVendorPrefixes = on;
    }
    ~VendorPrefixes() { SiteServices().GetConfig().cssVendorPrefixes = saved; }
    int saved;
};

// Leaves timing, direction, play state and fill mode at their defaults, which the expected texts
// show as left out.
CAnimationData Animation(int count, float delay)
{
    CAnimationData a;
    a.name = L"pulse";
    a.duration = 2.0f;
    a.delay = delay;
    a.iterationCount = count;
    return a;
}

KeyFrameProperty Property(const std::wstring& name, const std::wstring& value)
{
    KeyFrameProperty p;
    p.name = name;
    p.valueText = value;
    return p;
}

TEST(AnimationCss, DeclarationsAndKeyframes)
{
    VendorPrefixes off(0);
    struct Case {
        CAnimationData animation;
        std::wstring declarations;
    };
    // A count of -5 must read as infinite just as -1 does. A delay of 0.5 is written, while the
    // cases with 0 and -1 get no delay declaration.
    CAnimationData full = Animation(-5, 0.5f);
    full.timing = L"ease";
    full.direction = L"alternate";
    full.playState = L"paused";
    full.fillMode = L"both";
    const Case cases[] = {
        {Animation(3, 0.0f), L"animation-name:pulse;animation-duration:2.0s;animation-iteration-count:3;"},
        {Animation(-1, -1.0f), L"animation-name:pulse;animation-duration:2.0s;animation-iteration-count:infinite;"},
        {full, L"animation-name:pulse;animation-duration:2.0s;animation-timing-function:ease;animation-delay:0.5s;"
               L"animation-iteration-count:infinite;animation-direction:alternate;animation-play-state:paused;"
               L"animation-fill-mode:both;"},
    };
    for (const Case& c : cases) {
        std::wstring decls, frames;
        WriteAnimationCss(c.animation, decls, frames, L"");
        EXPECT_EQ(decls, c.declarations);
        EXPECT_EQ(frames, L"@keyframes pulse{}\r\n");  // no keyframes: still the block
    }
    // The suffix has to land inside each declaration, before its semicolon.
    std::wstring decls, frames;
    WriteAnimationCss(Animation(1, 0.0f), decls, frames, L"!important");
    EXPECT_EQ(decls, L"animation-name:pulse!important;animation-duration:2.0s!important;"
                     L"animation-iteration-count:1!important;");
}

TEST(AnimationCss, KeyframeTransformsJoinAfterPlainPropertiesAndPrefixesRepeat)
{
    CAnimationData a = Animation(1, 0.0f);
    KeyFrames mixed;
    // The two transform functions stand on either side of opacity and differ in letter case. They
    // must still merge into one transform, in their own order, after the plain property; separate
    // transform declarations would override each other.
    mixed.text = L"25%";
    mixed.properties = {Property(L"translateX", L"translateX(10px)"), Property(L"opacity", L"0.5"),
                        Property(L"Rotate", L"rotate(30deg)")};
    KeyFrames empty;
    empty.text = L"100%";
    a.AddKeyFrame(mixed);
    a.AddKeyFrame(empty);
    std::wstring frames;
    WriteKeyframesCss(a, frames, L"");
    EXPECT_EQ(frames, L"@keyframes pulse{25%{opacity:0.5;transform:translateX(10px) rotate(30deg);}100%{}}\r\n");

    VendorPrefixes on(1);
    std::wstring decls;
    // Emptied so that the block count below covers this call alone.
    frames.clear();
    WriteAnimationCss(a, decls, frames, L"");
    for (const wchar_t* prefix : {L"-webkit-", L"-moz-", L"-o-", L"-ms-"})
        EXPECT_NE(decls.find(std::wstring(prefix) + L"animation-name:pulse;"), std::wstring::npos) << prefix;
    EXPECT_NE(frames.find(L"@-moz-keyframes pulse{25%{opacity:0.5;-moz-transform:translateX(10px) rotate(30deg);}"),
              std::wstring::npos);
    EXPECT_EQ(frames.find(L"-moz-opacity"), std::wstring::npos);
    // The search matches prefixed and plain rules alike: four prefixes and the plain form make 5.
    int blocks = 0;
    for (size_t at = frames.find(L"keyframes"); at != std::wstring::npos; at = frames.find(L"keyframes", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 5);
}

}
