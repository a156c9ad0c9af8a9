/*
 * Pins down how animations are stored by trigger name and how keyframes and property names are
 * looked up. The onload trigger is kept apart: its animation belongs to the element and is passed
 * in by the caller, while other triggers have entries in the map.
 */
#include "model/animation/AnimPropertyKind.h"
#include "model/animation/CAnimTriggerMap.h"

#include <gtest/gtest.h>

TEST(AnimTriggerMap, OnloadIsTheElementSlot)
{
    CAnimTriggerMap map;
    CAnimationData own;
    CAnimationData other;
    // Trimmed and lower-cased this is onload, so the map refuses it with 0 and stores nothing.
    EXPECT_EQ(map.SetAnimation(L" OnLoad ", &other, true), 0);
    EXPECT_EQ(map.RemoveAnimation(L"onload"), 0);
    EXPECT_TRUE(map.events.empty());
    EXPECT_EQ(map.GetAnimation(L"  ONLOAD ", &own), &own);
    EXPECT_EQ(map.GetAnimation(L"onhover", &own), nullptr);
}

TEST(AnimTriggerMap, RemovingTheLastPartDropsTheEntry)
{
    CAnimTriggerMap map;
    CAnimationData animation;
    animation.name = L"a";
    EXPECT_EQ(map.SetAnimation(L"onclick", &animation, true), 1);
    ASSERT_NE(map.Find(L"onclick"), nullptr);
    EXPECT_EQ(map.Find(L"onclick")->eventName, L"onclick");
    EXPECT_EQ(map.GetAnimation(L"onclick", nullptr)->name, L"a");
    EXPECT_EQ(map.RemoveAnimation(L"onclick"), 1);
    EXPECT_EQ(map.Find(L"onclick"), nullptr);

    // Passed with false, the heap object is left to the map; the test never deletes it.
    map.SetAnimation(L"onhover", new CAnimationData, false);
    map.Find(L"onhover")->font = std::make_unique<CFontStyle>();
    map.Find(L"onhover")->font->size = 14;
    map.RemoveAnimation(L"onhover");
    ASSERT_NE(map.Find(L"onhover"), nullptr) << "an entry that also holds a font stays";
    EXPECT_EQ(map.Find(L"onhover")->animation, nullptr);
    // Removing an unknown trigger still returns 1; 0 was for onload.
    EXPECT_EQ(map.RemoveAnimation(L"missing"), 1);
}

TEST(AnimTriggerMap, ListAndCopy)
{
    CAnimTriggerMap empty;
    std::set<std::wstring> names;
    empty.ListEvents(names, true);
    EXPECT_EQ(names, (std::set<std::wstring>{L"onhover", L"onload"}));

    CAnimTriggerMap source;
    CAnimationData animation;
    animation.keyframes.emplace_back().properties.emplace_back().name = L"rotate";
    source.SetAnimation(L"onclick", &animation, true);
    CAnimTriggerMap copy;
    copy.CopyFrom(source);
    ASSERT_NE(copy.Find(L"onclick"), nullptr);
    // Different pointers: the copy has an animation of its own.
    ASSERT_NE(copy.Find(L"onclick")->animation, source.Find(L"onclick")->animation);
    EXPECT_EQ(copy.Find(L"onclick")->animation->keyframes.front().properties.front().name, L"rotate");
}

TEST(AnimationData, KeyFramesAndPropertyKinds)
{
    CAnimationData animation;
    KeyFrames keyframe;
    keyframe.id = L"abc";
    // The returned pointer is to the stored keyframe, so the position set through it is found
    // below.
    animation.AddKeyFrame(keyframe)->position = 0.5f;
    ASSERT_NE(animation.FindKeyFrame(L"abc"), nullptr);
    EXPECT_EQ(animation.FindKeyFrame(L"abc")->position, 0.5f);
    // Ids are matched by exact case, unlike the property names below.
    EXPECT_EQ(animation.FindKeyFrame(L"ABC"), nullptr);

    EXPECT_EQ(GetAnimPropertyKind(L" Background-Color "), AnimPropertyKind::BackgroundColor);
    EXPECT_EQ(GetAnimPropertyKind(L"rotate"), AnimPropertyKind::Rotate);
    EXPECT_EQ(GetAnimPropertyKind(L"translateZ"), AnimPropertyKind::None);
}
