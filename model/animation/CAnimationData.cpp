/*
 * Appends keyframes by copy and finds them again by a front-to-back scan for an exact id.
 */
#include "model/animation/CAnimationData.h"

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
