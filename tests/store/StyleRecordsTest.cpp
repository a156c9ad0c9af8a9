/*
 * Checks how style, font, state and animation objects turn into records and back, down to the
 * exact key names and their order. Some tests write through CStateKeyCodec or WriteAnimation and
 * compare the key lists that RecordKeys finds; others build records by hand from Header, Record
 * and Field, so that keys can be missing or carry an older version number. Reading always goes
 * through a CRecordFile opened on a file of the test's scratch folder. Key order counts as part of
 * the format here, because the lists are compared as ordered vectors.
 */
#include "RecordBytesBuilder.h"
#include "ScratchFolderTest.h"
#include "support/StoreTestSupport.h"

#include "model/animation/CEventStyle.h"
#include "model/helpers/StyleCompare.h"
#include "platform/os/CodePage.h"
#include "store/AnimationRecord.h"
#include "store/CRecord.h"
#include "store/CStateKeyCodec.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using storetest::RecordKeys;

namespace style_records_test {

using namespace recordtest;

using Keys = std::vector<std::string>;

// Sets value and pixel to the same number, so a test can compare value alone after a round trip.
CUnitValue Px(float value)
{
    CUnitValue length;
    length.unit = UnitCode::Px;
    length.value = value;
    length.pixel = value;
    return length;
}

// Copies the integer's memory as it stands, so the bytes follow the machine's order. The string is
// made by length and therefore keeps zero bytes, as in I32(1).
std::string I32(int32_t value)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &value, 4);
    return out;
}

class StyleRecords : public storetest::ScratchFolderTest {};

// The keys that open each style table record below, whichever parts are set. Radius, transform and
// shadow keys come after them, so a new border or background key has to be added here at its
// written position.
const Keys kBorderAndBackground = {"bs", "bnn", "btw", "bts", "btc", "brw", "brs", "brc", "bbw", "bbs", "bbc",
                                   "blw", "bls", "blc", "sc", "sbp", "sba", "sbr", "sbid", "sbpxp", "sbpxv",
                                   "sbpyp", "sbpyv", "sbxv", "sbsx", "sbsy", "sbyv"};

Keys Join(std::initializer_list<Keys> parts)
{
    Keys out;
    for (const Keys& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// An absent part still leaves its marker key (mhasBR, deformNull, shadowNULL), and only a part
// that exists adds its detail keys behind the marker.
TEST_F(StyleRecords, StyleTableKeysFollowTheTableWithAndWithoutParts)
{
    CStyleTable bare;
    CStyleTable transformOnly;
    // The transform exists but its translate, scale and skew are null. That gives mhasTran,
    // mhasScale and mhasSkew without mhasTranx, scaleX or skewX, while the toxd to toyv keys are
    // written all the same.
    transformOnly.transform = std::make_unique<CTransformStyle>();
    CStyleTable full;
    full.radius = std::make_unique<CRadiusStyle>();
    full.transform = std::make_unique<CTransformStyle>();
    full.transform->translate = std::make_unique<CTranslateValue>();
    full.transform->scale = std::make_unique<CFloatPair>();
    full.transform->skew = std::make_unique<CFloatPair>();
    full.shadow = std::make_unique<CShadowStyle>();
    const auto records = RecordKeys(WriteFile("styles.qel", [&](CRecordFile& file) {
        CStateKeyCodec::WriteStyleTableRecord(bare, file);
        CStateKeyCodec::WriteStyleTableRecord(transformOnly, file);
        CStateKeyCodec::WriteStyleTableRecord(full, file);
    }));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], Join({kBorderAndBackground, {"mhasBR", "deformNull", "shadowNULL"}}));
    EXPECT_EQ(records[1], Join({kBorderAndBackground, {"mhasBR", "deformNull", "tid", "tRotate", "time", "mhasTran",
                                                       "toxd", "toxv", "toyd", "toyv", "mhasScale", "mhasSkew",
                                                       "shadowNULL"}}));
    EXPECT_EQ(records[2],
              Join({kBorderAndBackground,
                    {"mhasBR", "mhasBRS", "mhasBRTL", "mhasBRTR", "mhasBRBL", "mhasBRBR", "deformNull", "tid",
                     "tRotate", "time", "mhasTran", "mhasTranx", "mhasTrany", "toxd", "toxv", "toyd", "toyv",
                     "mhasScale", "scaleX", "scaleY", "mhasSkew", "skewX", "skewY", "shadowNULL", "sHoS", "sHoC",
                     "sHoX", "sHoY", "sHoSP", "sHoB"}}));
}

// Four different lengths make a swapped corner visible. The initializer's third length is the
// bottom right and its fourth the bottom left, whereas the record writes mhasBRBL before mhasBRBR,
// so matching the two by position would exchange 3 and 4.
TEST_F(StyleRecords, EachRadiusKeyNamesItsOwnCorner)
{
    CStyleTable style;
    style.radius = std::make_unique<CRadiusStyle>(CRadiusStyle{1, Px(1), Px(2), Px(3), Px(4)});
    WriteFile("radius.qel", [&](CRecordFile& file) { CStateKeyCodec::WriteStyleTableRecord(style, file); });
    CRecordFile file(PathOf("radius.qel"), true);
    CRecord record(file);
    CUnitValue bottomLeft, bottomRight;
    record.GetUnitValue(L"mhasBRBL", &bottomLeft).GetUnitValue(L"mhasBRBR", &bottomRight);
    EXPECT_EQ(bottomLeft.value, 4.0f);
    EXPECT_EQ(bottomRight.value, 3.0f);

    // Opens the file a second time to read from its start, since the first reader has already been
    // used for the raw key check.
    CRecordFile again(PathOf("radius.qel"), true);
    CStyleTable read;
    CStateKeyCodec::ReadStyleTableRecord(read, again);
    ASSERT_NE(read.radius, nullptr);
    EXPECT_EQ(read.radius->allCorners, 1);
    EXPECT_EQ(read.radius->bottomRight.value, 3.0f);
    EXPECT_EQ(read.radius->bottomLeft.value, 4.0f);
}

TEST_F(StyleRecords, PresenceKeysDecideTheParts)
{
    // deformNull missing: no transform even with tRotate present; no
    // presence keys at all: no radius, transform or shadow.
    const std::string rotateOnly = Record(Field("tRotate", '2', std::string("\0\0\xf0\x41", 4)));
    // The field's four bytes are built with an explicit length because they begin with zeros,
    // which would otherwise end the string at once.
    CRecordFile file(Store("rotate.qel", Header() + rotateOnly), true);
    CStyleTable read;
    CStateKeyCodec::ReadStyleTableRecord(read, file);
    EXPECT_EQ(read.transform, nullptr);
    EXPECT_EQ(read.radius, nullptr);
    EXPECT_EQ(read.shadow, nullptr);
    EXPECT_EQ(read.backgroundRepeat, 0) << "sbr is read through a temporary that starts at 0";
}

// Italic, underline and line-through are read in that order through one carried value that starts
// at 0, so a missing key takes over what the key before it gave. With fi = 2 alone all three
// become 2; with fi = 1 and fu = 0 the missing fd repeats the 0; with fd = 1 alone the first two
// stay 0.
TEST_F(StyleRecords, FontKeysCarryTheLastValueReadAndReadOldColours)
{
    struct Case {
        std::string fields;
        int italic, underline, lineThrough;
    };
    const Case cases[] = {
        {Field("fd", '1', I32(1)), 0, 0, 1},
        {Field("fi", '1', I32(2)), 2, 2, 2},
        {Field("fi", '1', I32(1)) + Field("fu", '1', I32(0)), 1, 0, 0},
    };
    for (const Case& c : cases) {
        CRecordFile file(Store("font.qel", Header() + Record(c.fields)), true);
        CFontStyle font;
        CStateKeyCodec::ReadFontRecord(font, file);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.underline, c.underline);
        EXPECT_EQ(font.lineThrough, c.lineThrough);
        EXPECT_EQ(font.size, -1) << "a missing fz keeps the constructed size";
    }

    // Under the 1.9 header fc is a plain integer with red in the lowest byte: 0x00332211 gives red
    // 0x11, green 0x22 and blue 0x33. The top byte is 0, yet the colour has to come out opaque,
    // with alpha 255.
    CRecordFile old(Store("old.qel", Header(1.9f) + Record(Field("fc", '1', I32(0x00332211)))), true);
    CFontStyle oldFont;
    CStateKeyCodec::ReadFontRecord(oldFont, old);
    EXPECT_EQ(oldFont.color.red, 0x11);
    EXPECT_EQ(oldFont.color.green, 0x22);
    EXPECT_EQ(oldFont.color.blue, 0x33);
    EXPECT_EQ(oldFont.color.alpha, 255);

    // With no fc key the colour has to stay unset. Converting a default 0 in the old way would
    // turn it into opaque black.
    CRecordFile none(Store("none.qel", Header(1.9f) + Record("")), true);
    CFontStyle unchanged;
    CStateKeyCodec::ReadFontRecord(unchanged, none);
    EXPECT_FALSE(unchanged.color.IsSet());
}

// Even a default font writes all ten keys, so the list does not depend on which values were set.
TEST_F(StyleRecords, FontKeysInOrder)
{
    CFontStyle font;
    const auto records = RecordKeys(WriteFile("fk.qel", [&](CRecordFile& file) { CStateKeyCodec::WriteFontRecord(font, file); }));
    EXPECT_EQ(records.at(0), (Keys{"fn", "fz", "fb", "fi", "fu", "fd", "fc", "fo", "ft", "fl"}));
}

// The state's own record comes first and the animation follows as a record of its own, so the
// reader has to take them in the same order.
TEST_F(StyleRecords, AnimationOnlyStateWritesItsRecordThenTheAnimation)
{
    CStateKeyCodec::EventStyleMap states;
    auto state = std::make_unique<CEventStyle>();
    state->animation = std::make_unique<CAnimationData>();
    state->animation->name = L"pulse";
    state->animation->iterationCount = -1;
    states[L"onload"] = std::move(state);
    const auto records = RecordKeys(
        WriteFile("state.qel", [&](CRecordFile& file) { CStateKeyCodec::WriteEventStyles(states, file); }));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (Keys{"k", "id", "sc", "w", "h", "fe", "a1", "te", "me", "pe", "poe"}));
    EXPECT_EQ(records[1], (Keys{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "l"}));

    CRecordFile file(PathOf("state.qel"), true);
    CStateKeyCodec::EventStyleMap read;
    CStateKeyCodec::ReadEventStyles(read, file, 1);
    ASSERT_EQ(read.size(), 1u);
    const CEventStyle& loaded = *read.at(L"onload");
    // Parts that were never set come back as null pointers and not as default objects. The
    // animation does come back as an object, although it has no keyframes.
    EXPECT_EQ(loaded.font, nullptr);
    EXPECT_EQ(loaded.styleTable, nullptr);
    EXPECT_EQ(loaded.margin, nullptr);
    ASSERT_NE(loaded.animation, nullptr);
    EXPECT_EQ(loaded.animation->iterationCount, -1);
    EXPECT_TRUE(loaded.animation->keyframes.empty());
}

// An event name alone does not make a state worth keeping: a null state and one with only a name
// both count as empty, while a width or custom CSS is enough to make it non-empty.
TEST_F(StyleRecords, EmptyStateRules)
{
    EXPECT_TRUE(IsEventStyleEmpty(nullptr));
    CEventStyle idOnly;
    idOnly.eventName = L"onhover";
    EXPECT_TRUE(IsEventStyleEmpty(&idOnly));
    CEventStyle sized;
    sized.width = Px(10);
    EXPECT_FALSE(IsEventStyleEmpty(&sized));
    CEventStyle styled;
    styled.customCss = L"color:red";
    EXPECT_FALSE(IsEventStyleEmpty(&styled));
}

TEST_F(StyleRecords, AnimationKeysGrowPerPropertyAndLongAnimationsRoundTrip)
{
    CAnimationData animation;
    for (int i = 0; i < 2; ++i) {
        KeyFrames keyframe;
        keyframe.properties.resize(3);
        animation.keyframes.push_back(keyframe);
    }
    const auto records = RecordKeys(WriteFile("anim.qel", [&](CRecordFile& file) { WriteAnimation(&animation, file); }));
    const Keys& keys = records.at(0);
    // Looks only for the presence of sample keys, so their order and any further keys are left
    // open here.
    for (const char* key : {"b1", "b11", "b21", "c10", "c101", "c1012", "c31012"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

    // Twelve keyframes: the joined keys would meet from the eleventh on.
    CAnimationData longOne;
    longOne.name = L"long";
    // Twelve keyframes with eleven properties bring both indices to two digits. Joined without a
    // separator, the pairs 1, 11 and 11, 1 would both read 111.
    for (int i = 0; i < 12; ++i) {
        KeyFrames keyframe;
        keyframe.position = float(i) / 12;
        keyframe.text = std::to_wstring(i) + L"%";
        for (int j = 0; j < 11; ++j) {
            KeyFrameProperty property;
            // i * 100 + j is unique because j stays below 100: keyframe 3, property 10 is p310. A
            // value that lands in another slot therefore shows up by its name.
            property.name = L"p" + std::to_wstring(i * 100 + j);
            property.valueText = L"v" + std::to_wstring(i * 100 + j);
            property.kind = j;
            property.value = Px(float(i + j));
            keyframe.properties.push_back(property);
        }
        longOne.keyframes.push_back(keyframe);
    }
    const std::string first = WriteFile("long.qel", [&](CRecordFile& file) { WriteAnimation(&longOne, file); });
    CRecordFile file(PathOf("long.qel"), true);
    std::unique_ptr<CAnimationData> read;
    ReadAnimation(read, file, false);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->keyframes.size(), 12u);
    int i = 0;
    for (const KeyFrames& keyframe : read->keyframes) {
        EXPECT_EQ(keyframe.text, std::to_wstring(i) + L"%");
        ASSERT_EQ(keyframe.properties.size(), 11u);
        // Checks the last property of each keyframe, index 10, as the one with a two-digit index.
        EXPECT_EQ(keyframe.properties[10].name, L"p" + std::to_wstring(i * 100 + 10));
        EXPECT_EQ(keyframe.properties[10].valueText, L"v" + std::to_wstring(i * 100 + 10));
        ++i;
    }
    // Writing the loaded animation again must give the same bytes. This also catches a written
    // field that got lost in reading, such as position, kind or value, which the loop above does
    // not compare.
    EXPECT_EQ(WriteFile("long2.qel", [&](CRecordFile& f) { WriteAnimation(read.get(), f); }), first);

    std::unique_ptr<CAnimationData> skipped;
    CRecordFile again(PathOf("long.qel"), true);
    // The last argument, false in the earlier call, makes the read skip the animation and leave
    // the pointer null.
    ReadAnimation(skipped, again, true);
    EXPECT_EQ(skipped, nullptr);
    EXPECT_GT(again.GetUnreadBytes(), 0) << "a skipped animation consumes no record";
}

}
