/*
 * Applies one edit to the live animation and keeps what is needed to reverse it: swaps trade
 * values with the stored copy, while removing or adding a keyframe flips code_. SetSnapshot or
 * SetKeyFrame must fill the step before Apply.
 */
#include "editors/animation/AnimationEditCommand.h"

#include <utility>

#include "model/helpers/IdHelpers.h"

void AnimationEditCommand::SetSnapshot(const CAnimationData* animation)
{
    snapshot_ = animation ? std::make_unique<CAnimationData>(*animation) : nullptr;
}

void AnimationEditCommand::SetKeyFrame(KeyFrames& keyframe)
{
    if (keyframe.id.empty())
        keyframe.id = NewGuidId();
    keyframe_ = keyframe;
}

void AnimationEditCommand::Apply(std::unique_ptr<CAnimationData>& working)
{
    target_ = working.get();
    switch (code_) {
    case kSwapAnimation: SwapSnapshot(working); break;
    case kKeyframePresent:
        if (target_)
            target_->keyframes.remove_if([this](const KeyFrames& k) { return k.id == keyframe_.id; });
        // The code flips even when there is no animation, so undo and redo stay paired.
        code_ = kKeyframeAbsent;
        break;
    case kKeyframeAbsent:
        if (target_)
            target_->AddKeyFrame(keyframe_);
        code_ = kKeyframePresent;
        break;
    case kSwapKeyframe:
        if (target_)
            SwapKeyFrame(*target_);
        break;
    default: break;
    }
}

void AnimationEditCommand::SwapSnapshot(std::unique_ptr<CAnimationData>& working)
{
    std::swap(working, snapshot_);
    target_ = working.get();
}

void AnimationEditCommand::SwapKeyFrame(CAnimationData& working)
{
    KeyFrames* found = working.FindKeyFrame(keyframe_.id);
    // When no keyframe has the id, the stored one is added and the next Apply removes it.
    if (!found) {
        working.AddKeyFrame(keyframe_);
        code_ = kKeyframePresent;
        return;
    }
    // A stored position of 0.2 against a live 0.5 leaves 0.2 live and 0.5 stored. The id is left
    // alone because the next Apply searches by it.
    std::swap(found->position, keyframe_.position);
    std::swap(found->text, keyframe_.text);
    std::swap(found->marker, keyframe_.marker);
    std::swap(found->properties, keyframe_.properties);
}
