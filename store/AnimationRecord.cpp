/*
 * Stores an animation as one keyed record and reads it back. A single visiting function names the
 * fields for both directions, so writer and reader cannot drift apart in keys or order. Keyframes
 * and their properties share the record and are told apart by index suffixes on the keys.
 */
#include "store/AnimationRecord.h"

#include "model/animation/CAnimationData.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/RecordFieldReader.h"
#include "store/RecordFieldWriter.h"

#include <string>

namespace {

// From the tenth keyframe on, the joined keys of the stored form meet keys
// of earlier keyframes ("b10" is keyframe 10's position and keyframe 0's
// text). Such animations are written with separated keys under this flag.
constexpr const wchar_t* kSeparatedKeys = L"lsep";
// Ten keyframes have the indices 0 to 9 and keep joined keys; the eleventh, with index 10,
// switches the record to separated ones.
constexpr int kJoinedKeyframeLimit = 10;

// The key suffixes of keyframe i and of its property j.
class KeySuffix {
public:
    explicit KeySuffix(bool separated) : separated_(separated) {}

    void StartKeyframe(int index)
    {
        text_ = (separated_ ? L"_" : L"") + std::to_wstring(index);
    }
    void AddProperty(int index)
    {
        // Appends to the suffix as it stands, so it grows within a keyframe: in keyframe 0,
        // property 0 gives "00" and property 1 gives "001", or "_0_0" and "_0_0_1" when separated.
        // Existing records depend on these keys.
        text_ += (separated_ ? L"_" : L"") + std::to_wstring(index);
    }
    std::wstring operator()(const wchar_t* literal) const { return literal + text_; }

private:
    bool separated_;
    std::wstring text_;
};

template <class Fields, class Animation>
void VisitAnimation(Fields& fields, Animation& animation)
{
    fields.Text(L"a1", animation.name);
    fields.Float(L"a2", animation.duration);
    fields.Text(L"a3", animation.timing);
    fields.Float(L"a4", animation.delay);
    fields.Int(L"a5", animation.iterationCount);
    fields.Text(L"a6", animation.direction);
    fields.Text(L"a7", animation.playState);
    fields.Text(L"a8", animation.fillMode);
    std::int32_t keyframes = std::int32_t(animation.keyframes.size());
    fields.IntOrZero(L"l", keyframes);
    // A reader starts with false and takes the flag from the record, so the suffix object may be
    // built only after the flag was visited.
    bool separated = !Fields::kReading && animation.keyframes.size() > kJoinedKeyframeLimit;
    fields.OptionalFlag(kSeparatedKeys, separated);
    KeySuffix key(separated);
    fields.Items(keyframes, animation.keyframes, [&](int i, auto& keyframe) {
        key.StartKeyframe(i);
        fields.Float(key(L"b"), keyframe.position);
        fields.Text(key(L"b1"), keyframe.text);
        // The keyframe's own keys, this list's included, are formed before the first property
        // lengthens the suffix.
        fields.List(key(L"b2"), keyframe.properties, [&](int j, auto& property) {
            key.AddProperty(j);
            fields.Text(key(L"c"), property.name);
            fields.Text(key(L"c1"), property.valueText);
            fields.Length(key(L"c2"), property.value);
            fields.Int(key(L"c3"), property.kind);
        });
    });
}

}

void WriteAnimation(const CAnimationData* animation, CRecordFile& file)
{
    if (!animation)
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitAnimation(fields, *animation);
    record.Commit();
}

void ReadAnimation(std::unique_ptr<CAnimationData>& slot, CRecordFile& file, bool skip)
{
    // In either case the slot keeps what it held.
    if (skip || !file.ExpectRecord())
        return;
    slot = std::make_unique<CAnimationData>();
    CRecord record(file);
    RecordFieldReader fields(record);
    VisitAnimation(fields, *slot);
    record.Commit();
}
