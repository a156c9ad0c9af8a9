/*
 * Stores one animation as one record of a record file and rebuilds it from there. WriteAnimation
 * and ReadAnimation mirror each other: the settings go under fixed keys, while keyframes and their
 * properties go under keys numbered by KeySuffix. Both sides must step KeySuffix through the same
 * calls in the same order, or the reader asks for keys that were not written. Changing a key or a
 * step on one side alone breaks stored animations.
 */
#include "animation/AnimationRecord.h"

#include "animation/CAnimationData.h"
#include "store/CountBudget.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/RecordKeys.h"
#include "store/StoredCodes.h"

#include <string>

namespace {

// From the tenth keyframe on, the joined keys of the stored form meet keys
// of earlier keyframes ("b10" is keyframe 10's position and keyframe 0's
// text). Such animations are written with separated keys under this flag.
constexpr const wchar_t* kSeparatedKeys = L"lsep";
constexpr int kJoinedKeyframeLimit = 10;

// The key suffixes of keyframe i and of its property j.
class KeySuffix {
public:
    explicit KeySuffix(bool separated) : separated_(separated) {}

    void StartKeyframe(int index)
    {
        text_ = (separated_ ? L"_" : L"") + std::to_wstring(index);
    }
    // Appends to the suffix without dropping the previous property's number, so it grows through a
    // keyframe: properties 0, 1 and 2 of keyframe 2 get "20", "201" and "2012", or "_2_0_1_2" for
    // the last when separated. Indexes must therefore come in order from 0.
    void AddProperty(int index)
    {
        text_ += (separated_ ? L"_" : L"") + std::to_wstring(index);
    }
    std::wstring operator()(const wchar_t* literal) const { return literal + text_; }

private:
    bool separated_;
    std::wstring text_;
};

void WriteProperty(const KeyFrameProperty& property, const KeySuffix& key, CRecord& record)
{
    record.SetString(key(L"c"), property.name)
        .SetString(key(L"c1"), property.valueText)
        .SetUnitValue(key(L"c2"), &property.value)
        .SetInt(key(L"c3"), property.kind);
}

void ReadProperty(KeyFrameProperty& property, const KeySuffix& key, CRecord& record)
{
    record.GetString(key(L"c"), property.name).GetString(key(L"c1"), property.valueText);
    ReadLength(record, key(L"c2"), property.value);
    record.GetInt(key(L"c3"), property.kind);
}

}

// A null animation leaves the file untouched, without even an empty record.
void WriteAnimation(const CAnimationData* animation, CRecordFile& file)
{
    if (!animation)
        return;
    CRecord record(file);
    record.SetString(L"a1", animation->name)
        .SetFloat(L"a2", animation->duration)
        .SetString(L"a3", animation->timing)
        .SetFloat(L"a4", animation->delay)
        .SetInt(L"a5", animation->iterationCount)
        .SetString(L"a6", animation->direction)
        .SetString(L"a7", animation->playState)
        .SetString(L"a8", animation->fillMode)
        .SetInt(L"l", int32_t(animation->keyframes.size()));
    // Ten keyframes use the one-digit indexes 0 to 9 and stay joined; an eleventh brings index 10
    // and switches the whole record.
    const bool separated = animation->keyframes.size() > kJoinedKeyframeLimit;
    if (separated)
        record.SetInt(kSeparatedKeys, 1);
    KeySuffix key(separated);
    int i = 0;
    for (const KeyFrames& keyframe : animation->keyframes) {
        key.StartKeyframe(i++);
        // The keyframe's own keys are built before AddProperty lengthens the suffix.
        record.SetFloat(key(L"b"), keyframe.position)
            .SetString(key(L"b1"), keyframe.text)
            .SetInt(key(L"b2"), int32_t(keyframe.properties.size()));
        for (size_t j = 0; j < keyframe.properties.size(); ++j) {
            key.AddProperty(int(j));
            WriteProperty(keyframe.properties[j], key, record);
        }
    }
    record.Commit();
}

void ReadAnimation(std::unique_ptr<CAnimationData>& slot, CRecordFile& file, bool skip)
{
    if (skip)
        return;
    slot = std::make_unique<CAnimationData>();
    CAnimationData& animation = *slot;
    CRecord record(file);
    int32_t keyframes = 0;
    // The writer sets the flag only for separated keys, so 0 stands for the joined form.
    int32_t separated = 0;
    record.GetString(L"a1", animation.name)
        .GetFloat(L"a2", animation.duration)
        .GetString(L"a3", animation.timing)
        .GetFloat(L"a4", animation.delay)
        .GetInt(L"a5", animation.iterationCount)
        .GetString(L"a6", animation.direction)
        .GetString(L"a7", animation.playState)
        .GetString(L"a8", animation.fillMode)
        .GetInt(L"l", keyframes)
        .GetInt(kSeparatedKeys, separated);
    KeySuffix key(separated != 0);
    // The keyframe count and each property count draw on this one budget; the loops run to what
    // Take returns, not to the stored number.
    CountBudget budget(record);
    const int count = budget.Take(keyframes);
    for (int i = 0; i < count; ++i) {
        key.StartKeyframe(i);
        KeyFrames keyframe;
        int32_t properties = 0;
        record.GetFloat(key(L"b"), keyframe.position).GetString(key(L"b1"), keyframe.text).GetInt(key(L"b2"), properties);
        const int propertyCount = budget.Take(properties);
        for (int j = 0; j < propertyCount; ++j) {
            key.AddProperty(j);
            ReadProperty(keyframe.properties.emplace_back(), key, record);
        }
        animation.keyframes.push_back(std::move(keyframe));
    }
    record.Commit();
}
