/*
 * Pins the record file format from both sides: what the setters write is compared byte for byte
 * with images built by hand, and hand-built files are read back through the getters. Writing fills
 * a CRecord, commits it to a CRecordFile and then calls Save; a record that is not committed does
 * not reach the file. Reading makes one CRecord after another from a file and looks fields up by
 * name. GetInt and its like leave the target alone when no field matches, while GetBool clears it.
 */
#include "RecordBytesBuilder.h"
#include "ScratchFolderTest.h"

#include "platform/os/CodePage.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace record_file_format_test {

using namespace recordtest;

std::wstring WidePath(const std::filesystem::path& path)
{
    return os::FromUtf8(path.string());
}

class RecordFileFormat : public storetest::ScratchFolderTest {
protected:
    // Writes one record through the setters and returns the file's bytes.
    template <class Fill>
    std::string WriteOne(Fill fill)
    {
        return WriteFile("written.qel", [&](CRecordFile& file) {
            CRecord record(file);
            fill(record);
            record.Commit();
        });
    }
};

// The arguments follow this order, not the stored one: a file holds fracPart, value, pixel, unit,
// intPart.
CUnitValue Length(float pixel, float value, int32_t intPart, float fracPart, int32_t unit)
{
    CUnitValue length;
    length.pixel = pixel;
    length.value = value;
    length.intPart = intPart;
    length.fracPart = fracPart;
    length.unit = unit;
    return length;
}

CColorRGBA Colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    CColorRGBA colour;
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    colour.alpha = alpha;
    // Must be cleared by hand, since a default CColorRGBA is unset and is written that way.
    colour.unset = 0;
    return colour;
}

// One record with a field of every type the setters write.
void FillEveryType(CRecord& record)
{
    CUnitValue width = Length(120.5f, 50.25f, 50, 0.25f, 2);
    record.SetString(L"nm", L"首页 Home")
        .SetString(L"empty", L"")
        .SetInt(L"a1", -7)
        .SetFloat(L"f", 3.5f)
        .SetRect(L"po", CIntRect{1, -2, 300, 400})
        .SetUnitValue(L"w", &width)
        .SetUnitValue(L"h", nullptr)
        .SetBool(L"yes", true)
        .SetBool(L"no", false)
        .SetByte(L"b", 0xFE)
        .SetChar(L"c", 'x')
        .SetInt64(L"big", -1234567890123LL)
        .SetFloatPair(L"fp", 1.25f, -2.5f)
        .SetColor(L"fc", Colour(255, 0, 16, 128))
        .SetColor(L"bc", CColorRGBA{});
    record.SetNull(L"n");
}

TEST_F(RecordFileFormat, WorkedExampleAndHeaderAreByteExact)
{
    std::string bytes = WriteOne([](CRecord& record) { record.SetInt(L"a1", 1); });
    // The bytes in turn: 9C C4 00 40 is the float 2.012 low byte first, 08 00 00 00 the record's
    // length, 02 the name's length, '1' the type, then the name a1 and the value 1 in four bytes.
    // The length counts 1 + 1 + 2 + 4 and not its own four bytes.
    EXPECT_EQ(bytes, Bytes({0x9C, 0xC4, 0x00, 0x40, 0x08, 0, 0, 0, 0x02, '1', 'a', '1', 0x01, 0, 0, 0}));
}

TEST_F(RecordFileFormat, EachTypeHasItsLayout)
{
    std::string bytes = WriteOne([](CRecord& record) {
        CUnitValue length = Length(3.0f, 2.0f, 4, 0.5f, 1);
        record.SetString(L"t", L"ab")
            .SetUnitValue(L"u", &length)
            .SetBool(L"o", true)
            .SetColor(L"k", Colour(1, 2, 3, 4))
            .SetInt64(L"q", 0x0102030405060708LL);
        record.SetNull(L"z");
    });
    auto f = [](float value) { std::string out(4, '\0'); std::memcpy(out.data(), &value, 4); return out; };
    // A length is stored as fracPart 0.5, value 2, pixel 3, unit 1, intPart 4. A bool is the
    // character '1', a colour is four channels and a character for unset, '0' here, and a null has
    // a name and type but no value bytes. The 64-bit number goes low byte first, 08 down to 01.
    std::string fields = Field("t", '0', "ab")
        + Field("u", '5', f(0.5f) + f(2.0f) + f(3.0f) + U32(1) + U32(4))
        + Field("o", '7', "1")
        + Field("k", 'a', Bytes({1, 2, 3, 4, '0'}))
        + Field("q", '8', Bytes({8, 7, 6, 5, 4, 3, 2, 1}))
        + Field("z", '6', "");
    EXPECT_EQ(bytes, Header() + Record(fields));
}

TEST_F(RecordFileFormat, EveryTypeReadsBackAndWritesAgainIdentically)
{
    std::string first = WriteOne(FillEveryType);
    std::wstring copy = Store("copy.qel", first);

    CRecordFile in(copy, true);
    CRecord record(in);
    // The targets start with values that differ from the stored ones, so a getter that does
    // nothing is noticed; h is the exception, as it was written from a null pointer and height
    // must keep its 9.
    std::wstring name, empty = L"x";
    int32_t a1 = 0;
    float f = 0, pairFirst = 0, pairSecond = 0;
    CIntRect po;
    CUnitValue width, height = Length(9, 9, 9, 0, 1);
    bool yes = false, no = true;
    uint8_t b = 0;
    char c = 0;
    int64_t big = 0;
    CColorRGBA fc, bc = Colour(9, 9, 9, 9);
    record.GetString(L"nm", name).GetString(L"empty", empty).GetInt(L"a1", a1).GetFloat(L"f", f)
        .GetRect(L"po", po).GetUnitValue(L"w", &width).GetUnitValue(L"h", &height)
        .GetBool(L"yes", yes).GetBool(L"no", no).GetByte(L"b", b).GetChar(L"c", c)
        .GetInt64(L"big", big).GetFloatPair(L"fp", pairFirst, pairSecond)
        .GetColor(L"fc", fc).GetColor(L"bc", bc);
    EXPECT_FALSE(in.HasError());
    EXPECT_EQ(name, L"首页 Home");
    EXPECT_EQ(empty, L"");
    EXPECT_EQ(a1, -7);
    EXPECT_EQ(f, 3.5f);
    EXPECT_EQ((std::array{po.left, po.top, po.right, po.bottom}), (std::array{1, -2, 300, 400}));
    EXPECT_EQ(width.pixel, 120.5f);
    EXPECT_EQ(width.value, 50.25f);
    EXPECT_EQ(width.intPart, 50);
    EXPECT_EQ(width.fracPart, 0.25f);
    EXPECT_EQ(width.unit, 2);
    EXPECT_EQ(height.intPart, 9) << "an absent length leaves the target unchanged";
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(b, 0xFE);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(big, -1234567890123LL);
    EXPECT_EQ(pairFirst, 1.25f);
    EXPECT_EQ(pairSecond, -2.5f);
    EXPECT_EQ((std::array{fc.red, fc.green, fc.blue, fc.alpha}), (std::array<uint8_t, 4>{255, 0, 16, 128}));
    EXPECT_EQ(fc.unset, 0);
    EXPECT_EQ(bc.unset, 1);

    CRecordFile out(PathOf("again.qel"), false);
    // The fields go in the order FillEveryType used, because they are stored in the order of the
    // calls and the comparison below is of whole files.
    CRecord again(out);
    // Written as null because height was never filled from the file; passing &height would store
    // its 9s instead.
    CUnitValue* absent = nullptr;
    again.SetString(L"nm", name).SetString(L"empty", empty).SetInt(L"a1", a1).SetFloat(L"f", f).SetRect(L"po", po)
        .SetUnitValue(L"w", &width).SetUnitValue(L"h", absent).SetBool(L"yes", yes).SetBool(L"no", no)
        .SetByte(L"b", b).SetChar(L"c", c).SetInt64(L"big", big).SetFloatPair(L"fp", pairFirst, pairSecond)
        .SetColor(L"fc", fc).SetColor(L"bc", bc);
    again.SetNull(L"n");
    again.Commit();
    ASSERT_TRUE(out.Save());
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "again.qel"), first);
    EXPECT_TRUE(prompts_.Asked().empty());
}

TEST_F(RecordFileFormat, ChineseNamesAndTextsAreStoredInTheCodePage)
{
    std::string bytes = WriteOne([](CRecord& record) { record.SetString(L"名称", L"模板页面"); });
    EXPECT_EQ(bytes, Header() + Record(Field(os::ToAnsi(L"名称"), '0', os::ToAnsi(L"模板页面"))));
    // Pins two bytes per character. The check above uses ToAnsi on both sides and would also pass
    // with UTF-8, where these two take six.
    EXPECT_EQ(os::ToAnsi(L"名称").size(), 4u);

    CRecordFile in(Store("zh.qel", bytes), true);
    std::wstring text;
    CRecord(in).GetString(L"名称", text);
    EXPECT_EQ(text, L"模板页面");
}

TEST_F(RecordFileFormat, TextsAndNamesEndAtTheirFirstNul)
{
    // The explicit lengths keep the NUL inside the strings; without them the constructor would
    // stop at it and the cut would go untested.
    std::string bytes = WriteOne([](CRecord& record) {
        record.SetString(L"t", std::wstring(L"ab\0cd", 5))
            .SetString(L"u", std::wstring(L"名\0cd", 4))
            .SetInt(std::wstring(L"n\0x", 3), 1);
    });
    EXPECT_EQ(bytes, Header() + Record(Field("t", '0', "ab") + Field("u", '0', os::ToAnsi(L"名")) + Field("n", '1', U32(1))));

    // On reading, the stored text length of 4 still covers the NUL and z, so the file is well
    // formed and just the result is cut to xy. Names are cut on both sides: m\0q in the file and
    // m\0zz in the call both come down to m.
    CRecordFile in(Store("nul.qel", Header() + Record(Field("t", '0', std::string("xy\0z", 4))
                                                        + Field(std::string("m\0q", 3), '1', U32(2)))),
                   true);
    std::wstring text;
    int32_t number = 0;
    CRecord(in).GetString(L"t", text).GetInt(std::wstring(L"m\0zz", 4), number);
    EXPECT_EQ(text, L"xy");
    EXPECT_EQ(number, 2);
}

// Plain texts are widened several characters a step: every length around
// a step, each character different from its neighbours, reads back whole.
TEST_F(RecordFileFormat, PlainTextsOfEveryLengthReadBackWhole)
{
    constexpr int kLongest = 70;
    // Characters run from '!' (33) to '~' (126), 94 in all, and neighbours lie 13 apart modulo 94.
    // Length 2 gives offsets 14 and 27, so the text is "/<"; a shifted or repeated step would
    // show.
    auto text = [](int length) {
        std::wstring made;
        for (int i = 0; i < length; ++i)
            made += static_cast<wchar_t>(L'!' + (length * 7 + i * 13) % 94);
        return made;
    };
    CRecordFile in(Store("plain.qel", WriteOne([&](CRecord& record) {
                       for (int length = 0; length <= kLongest; ++length)
                           record.SetString(L"t" + std::to_wstring(length), text(length));
                   })),
                   true);
    CRecord record(in);
    for (int length = 0; length <= kLongest; ++length) {
        std::wstring read = L"unset";
        record.GetString(L"t" + std::to_wstring(length), read);
        EXPECT_EQ(read, text(length)) << length;
    }
}

TEST_F(RecordFileFormat, GettersOfAnotherTypeOrNameLeaveTheTarget)
{
    // 0x40400000 is the float 3.0, which GetInt must not hand out as a number. The bool holds x
    // instead of '1' and reads as false. The two a1 fields test repeats, and A1 tests case.
    std::string fields = Field("i", '1', U32(5)) + Field("f", '2', U32(0x40400000)) + Field("b", '7', "x")
        + Field("a1", '1', U32(1)) + Field("a1", '1', U32(2)) + Field("len", '6', "");
    CRecordFile in(Store("types.qel", Header() + Record(fields)), true);
    CRecord record(in);

    float asFloat = -1;
    int32_t asInt = -1, upper = -1, twice = -1;
    bool boolOfOther = true, boolOfX = true, boolMissing = true;
    CUnitValue length = Length(7, 7, 7, 0, 1);
    std::wstring text = L"kept";
    record.GetFloat(L"i", asFloat).GetInt(L"f", asInt).GetInt(L"A1", upper).GetInt(L"a1", twice)
        .GetBool(L"i", boolOfOther).GetBool(L"b", boolOfX).GetBool(L"zz", boolMissing)
        .GetUnitValue(L"len", &length).GetUnitValue(L"i", nullptr).GetString(L"i", text);
    EXPECT_EQ(asFloat, -1);
    EXPECT_EQ(asInt, -1);
    EXPECT_EQ(upper, -1) << "names are case-sensitive";
    EXPECT_EQ(twice, 1) << "the first of two fields with one name is read";
    // GetBool differs from GetInt, GetFloat and GetString: a field of another type, or none, sets
    // the target to false where they leave it.
    EXPECT_FALSE(boolOfOther);
    EXPECT_FALSE(boolOfX);
    EXPECT_FALSE(boolMissing);
    EXPECT_EQ(length.pixel, 7);
    EXPECT_EQ(text, L"kept");
    EXPECT_EQ(record.FindField(L"f")->type, '2');
    EXPECT_FALSE(record.FindField(L"F"));
}

TEST_F(RecordFileFormat, ManyFieldsAreFoundInAnyOrderAndTheFirstOfARepeatedNameWins)
{
    // Fields "k0".."k<n-1>", a name longer than eight bytes, then "k7", the
    // long name and (with `chinese`) the Chinese "名" twice each; small,
    // mid-sized and large records, and records of ASCII names only, are
    // indexed differently.
    for (const auto [count, chinese] : {std::pair{12u, true}, {40u, true}, {400u, true}, {12u, false}, {40u, false}}) {
        SCOPED_TRACE(testing::Message() << count << (chinese ? " with a Chinese name" : ""));
        std::string fields;
        for (uint32_t i = 0; i < count; ++i)
            fields += Field("k" + std::to_string(i), '1', U32(i));
        const std::string name = os::ToAnsi(chinese ? L"名" : L"n");
        // With count 12 the record has 17 fields but 14 names: k0 to k11, a_longer_key and the
        // last one. GetFieldCount leaves the repeats out, hence count + 2 below. k7 comes back
        // here with 700, which no lookup may return.
        fields += Field("a_longer_key", '1', U32(5)) + Field("k7", '1', U32(700)) + Field("a_longer_key", '1', U32(6))
            + Field(name, '1', U32(1)) + Field(name, '1', U32(2));
        const std::string file = Header() + Record(fields) + Record(Field("k7", '1', U32(77)));
        {
            // Read in the order written, the repeats answer their first field.
            CRecordFile in(Store("ordered.qel", file), true);
            CRecord record(in);
            int32_t value = -1;
            // These lookups run along with the stored order. When k7 is asked for, the next stored
            // field is the repeat with 700, so answering from the next field without checking for
            // an earlier one would give 700 in place of 7, and then 6 in place of 5.
            for (uint32_t i = 0; i < count; ++i)
                record.GetInt(L"k" + std::to_wstring(i), value);
            int32_t longer = -1, seven = -1, longerAgain = -1, first = -1, second = -1;
            record.GetInt(L"a_longer_key", longer).GetInt(L"k7", seven).GetInt(L"a_longer_key", longerAgain);
            record.GetInt(chinese ? L"名" : L"n", first).GetInt(chinese ? L"名" : L"n", second);
            EXPECT_EQ((std::array{value, longer, seven, longerAgain, first, second}),
                      (std::array<int32_t, 6>{int32_t(count - 1), 5, 7, 5, 1, 1}));
        }
        CRecordFile in(Store("many.qel", file), true);
        CRecord record(in);
        EXPECT_EQ(record.GetFieldCount(), int(count) + 2);
        // For count 12 the order is 11, 0, 7, 8, 6, 7, 10: back, forward and twice for k7.
        for (uint32_t i : {count - 1, 0u, 7u, 8u, count / 2, 7u, count - 2}) {
            int32_t value = -1;
            record.GetInt(L"k" + std::to_wstring(i), value);
            EXPECT_EQ(value, int32_t(i)) << i;
        }
        int32_t named = -1, missing = -1, longer = -1, second = -1;
        record.GetInt(chinese ? L"名" : L"n", named).GetInt(L"k" + std::to_wstring(count), missing);
        record.GetInt(L"a_longer_key", longer);
        EXPECT_EQ(named, 1);
        EXPECT_EQ(missing, -1);
        EXPECT_EQ(longer, 5);
        // A record read while the first is alive has fields of its own.
        CRecord next(in);
        next.GetInt(L"k7", second);
        EXPECT_EQ(second, 77);
        int32_t again = -1;
        record.GetInt(L"k" + std::to_wstring(count - 1), again);
        EXPECT_EQ(again, int32_t(count - 1));
    }
}

TEST_F(RecordFileFormat, NonFiniteFloatsCountAsMissing)
{
    auto f = [](float value) { std::string out(4, '\0'); std::memcpy(out.data(), &value, 4); return out; };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // In p the first half is a good 1, yet both targets keep their values: one bad half rejects
    // the pair. In u the NaN is value, the second of the stored parts.
    std::string fields = Field("f", '2', f(nan)) + Field("p", '9', f(1) + f(inf))
        + Field("u", '5', f(0) + f(nan) + f(1) + U32(1) + U32(0));
    CRecordFile in(Store("nan.qel", Header() + Record(fields)), true);
    float value = 4, first = 5, second = 6;
    CUnitValue length = Length(8, 8, 8, 0, 1);
    CRecord(in).GetFloat(L"f", value).GetFloatPair(L"p", first, second).GetUnitValue(L"u", &length);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 6);
    EXPECT_EQ(length.value, 8);
}

TEST_F(RecordFileFormat, ColoursOfOldFilesAreColorRefs)
{
    // An old colour is one integer with red in the low byte: 0x00FF8000 gives red 0, green 0x80 or
    // 128 and blue 0xFF or 255, and alpha becomes 255 though the top byte is 0. 0xFFFFFFFF is -1
    // as a signed integer and counts as no colour, so that target keeps its own.
    std::string fields = Field("fc", '1', U32(0x00FF8000)) + Field("neg", '1', U32(0xFFFFFFFF));
    CRecordFile old(Store("old.qel", Header(1.9f) + Record(fields)), true);
    EXPECT_FLOAT_EQ(old.GetVersion(), 1.9f);
    CColorRGBA fc, missing = Colour(1, 2, 3, 4), negative = Colour(5, 6, 7, 8);
    CRecord(old).GetColorCompat(L"fc", fc).GetColorCompat(L"none", missing).GetColorCompat(L"neg", negative);
    EXPECT_EQ((std::array{fc.red, fc.green, fc.blue, fc.alpha}), (std::array<uint8_t, 4>{0, 128, 255, 255}));
    EXPECT_EQ(fc.unset, 0);
    EXPECT_EQ(missing.red, 1);
    EXPECT_EQ(negative.red, 5);

    CRecordFile current(Store("new.qel", Header() + Record(Field("fc", 'a', Bytes({9, 8, 7, 6, 'x'})))), true);
    CColorRGBA colour;
    CRecord(current).GetColorCompat(L"fc", colour);
    EXPECT_EQ((std::array{colour.red, colour.alpha}), (std::array<uint8_t, 2>{9, 6}));
    EXPECT_EQ(colour.unset, 0) << "only '1' marks a colour unset";
}

TEST_F(RecordFileFormat, RecordsReadInOrderAndAnEmptyRecordIsFourZeros)
{
    std::wstring path = PathOf("three.qel");
    {
        CRecordFile file(path, false);
        CRecord(file).SetInt(L"n", 1).Commit();
        // Committed with no fields, it is stored as a length of 0 and still takes its place in the
        // reading order.
        CRecord(file).Commit();
        CRecord uncommitted(file);
        uncommitted.SetInt(L"lost", 1);
        CRecord(file).SetInt(L"n", 3).Commit();
        ASSERT_TRUE(file.Save());
    }
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "three.qel"),
              Header() + Record(Field("n", '1', U32(1))) + U32(0) + Record(Field("n", '1', U32(3))));

    CRecordFile in(path, true);
    int32_t first = 0, second = 0, third = 0, beyond = 0;
    // A record with n takes 11 bytes: 4 for its length, then 1 + 1 + 1 + 4. The header is not
    // counted.
    EXPECT_EQ(in.GetUnreadBytes(), 11 + 4 + 11);
    CRecord(in).GetInt(L"n", first);
    CRecord(in).GetInt(L"n", second);
    EXPECT_EQ(in.GetUnreadBytes(), 11);
    CRecord(in).GetInt(L"n", third);
    // No record is left here. Reading on is allowed and gives an empty record, while ExpectRecord
    // would make it damage.
    CRecord(in).GetInt(L"n", beyond);
    EXPECT_EQ((std::array{first, second, third, beyond}), (std::array{1, 0, 3, 0}));
    EXPECT_FALSE(in.HasError()) << "a record past the last one reads as empty";
    EXPECT_TRUE(prompts_.Asked().empty());
}

TEST_F(RecordFileFormat, RecordsAreStoredInCommitOrderWhateverOrderTheyWereMadeIn)
{
    std::wstring path = PathOf("interleaved.qel");
    {
        CRecordFile file(path, false);
        CRecord outer(file);
        outer.SetInt(L"a", 1);
        CRecord inner(file);
        inner.SetInt(L"b", 2);
        // outer gains a field while inner is open and already holds b. The two must not mix: inner
        // commits first and comes first in the file, as b, then outer as a and c.
        outer.SetString(L"c", L"外");
        inner.Commit();
        outer.Commit();
        // Committed again with one more field: stored whole a second time,
        // the first copy unchanged.
        outer.SetInt(L"d", 4);
        outer.Commit();
        CRecord open(file);
        open.SetInt(L"e", 5);
        ASSERT_TRUE(file.Save()) << "a record still open is not part of the file";
    }
    const std::string outerFields = Field("a", '1', U32(1)) + Field("c", '0', "\xCD\xE2");
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "interleaved.qel"),
              Header() + Record(Field("b", '1', U32(2))) + Record(outerFields)
                  + Record(outerFields + Field("d", '1', U32(4))));
}

TEST_F(RecordFileFormat, ARecordCommittedWhileALaterOneIsOpenIsStoredBeforeItWhole)
{
    std::wstring path = PathOf("earlier.qel");
    {
        CRecordFile file(path, false);
        CRecord earlier(file);
        earlier.SetInt(L"a", 1);
        CRecord later(file);
        later.SetInt(L"b", 2);
        // Here later already has b when earlier is committed, so earlier's bytes have to go in
        // ahead of it without disturbing b or the c still to come.
        earlier.Commit();
        later.SetInt(L"c", 3);
        later.Commit();
        ASSERT_TRUE(file.Save());
    }
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "earlier.qel"),
              Header() + Record(Field("a", '1', U32(1))) + Record(Field("b", '1', U32(2)) + Field("c", '1', U32(3))));
}

TEST_F(RecordFileFormat, SaveRewritesTheHeaderAndSkipsAnEmptyFile)
{
    std::wstring path = Store("old.qel", Header(1.5f) + Record(Field("x", '1', U32(2))));
    // Nothing is committed in either round, so Save reports success without touching the disk: the
    // old file keeps its 1.5 header and the other path is not created.
    for (const std::wstring& target : {path, PathOf("never.qel")}) {
        CRecordFile nothing(target, false);
        CRecord(nothing).SetInt(L"x", 9);
        EXPECT_TRUE(nothing.Save());
    }
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "old.qel"), Header(1.5f) + Record(Field("x", '1', U32(2))));

    CRecordFile in(path, true);
    CRecordFile out(PathOf("resaved.qel"), false);
    int32_t x = 0;
    CRecord(in).GetInt(L"x", x);
    CRecord(out).SetInt(L"x", x).Commit();
    EXPECT_TRUE(in.Save()) << "saving a file opened for reading does nothing";
    ASSERT_TRUE(out.Save());
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "resaved.qel").substr(0, 4), Bytes({0x9C, 0xC4, 0x00, 0x40}));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "old.qel"), Header(1.5f) + Record(Field("x", '1', U32(2))));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "never.qel"));
}

TEST_F(RecordFileFormat, NamesOver127BytesAreLeftOut)
{
    std::wstring longest(127, L'k'), tooLong(128, L'k');
    std::string bytes = WriteOne([&](CRecord& record) {
        // The limit counts stored bytes, not characters: 64 times 名 is 128 bytes and is dropped
        // like tooLong. A dropped field does not stop the chain, so z is still stored.
        record.SetInt(longest, 1).SetInt(tooLong, 2).SetString(std::wstring(64, L'名'), L"x").SetInt(L"z", 3);
    });
    EXPECT_EQ(bytes, Header() + Record(Field(std::string(127, 'k'), '1', U32(1)) + Field("z", '1', U32(3))));

    CRecordFile in(Store("long.qel", bytes), true);
    int32_t value = 0;
    CRecord(in).GetInt(longest, value);
    EXPECT_EQ(value, 1);
}

TEST_F(RecordFileFormat, PathsInTheProgramsFormFindTheFile)
{
    std::filesystem::create_directory(dir_ / "BIN");
    Store("BIN/index.qel", Header() + Record(Field("a1", '1', U32(4))));
    // Differs from the stored path in separators and in the case of both folder and file:
    // BIN/index.qel is asked for as \bin\Index.QEL.
    std::wstring windowsForm = WidePath(dir_.Path()) + L"\\bin\\Index.QEL";
    CRecordFile file(windowsForm, true);
    int32_t value = 0;
    CRecord(file).GetInt(L"a1", value);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(file.GetPath(), windowsForm) << "messages name the path as given";
}

}
