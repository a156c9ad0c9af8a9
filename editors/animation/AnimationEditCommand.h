#pragma once
// One undo step of the animation editor. Applying a step undoes it and
// turns it into its own inverse, so the same step redoes.
#include <cstdint>
#include <memory>

#include "model/animation/CAnimationData.h"

class AnimationEditCommand {
public:
    enum Code : std::int32_t {
        kSwapAnimation = 2,   // the whole animation against the snapshot
        kKeyframePresent = 4, // applying removes the keyframe
        kKeyframeAbsent = 5,  // applying adds it back
        kSwapKeyframe = 10,   // the keyframe's values against the stored ones
    };

    explicit AnimationEditCommand(std::int32_t code) : code_(code) {}

    std::int32_t GetCode() const { return code_; }
    const KeyFrames& GetKeyFrame() const { return keyframe_; }
    // A copy of the animation, or none.
    void SetSnapshot(const CAnimationData* animation);
    // A copy of the keyframe; the keyframe gets an id first when it has none.
    void SetKeyFrame(KeyFrames& keyframe);
    void Apply(std::unique_ptr<CAnimationData>& working);

private:
    void SwapSnapshot(std::unique_ptr<CAnimationData>& working);
    void SwapKeyFrame(CAnimationData& working);

    std::int32_t code_;
    KeyFrames keyframe_;
    CAnimationData* target_ = nullptr;
    std::unique_ptr<CAnimationData> snapshot_;
};
