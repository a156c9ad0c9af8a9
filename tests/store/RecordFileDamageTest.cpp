/*
 * Feeds hand-built damaged files to CRecordFile and CRecord and checks how reading stops: the
 * error is set, the kind of damage is kept, nothing more is read and the user gets at most one
 * message per file. DamageCases supplies the bytes, and the parameterised test reads two records
 * from each file, the first to meet the damage and the second to show that the file is given up.
 * The later tests cover damage in the middle of a record, a missing file, counts larger than the
 * body can hold and a file beyond the size limit.
 */
#include "RecordBytesBuilder.h"

#include "platform/os/CodePage.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CountBudget.h"
#include "store/StoredCodes.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace record_file_damage_test {

using namespace recordtest;

struct DamageCase {
    const char* name;
    std::string bytes;
    RecordDamage damage;  // None: the file is refused silently
    // Set when the damage follows kGood inside the first record, so a1 was already indexed when
    // reading stopped.
    bool keepsFirstField = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.name;
}

// Eight bytes: name length 2, type '1', the two name bytes and a four-byte value.
const std::string kGood = Field("a1", '1', U32(1));

std::vector<DamageCase> DamageCases()
{
    // kGood is 8 bytes, so a length of 9 runs one past the body, and a cut at 14 of 16 bytes
    // leaves 6 of the 8 promised. 0xFFFFFFF8 is -8 as a signed length, and 0x80 is -128 as a
    // signed name length. Where more bytes follow kGood inside Record, the outer length is right
    // and the damage lies in those bytes.
    return {
        {"empty file", "", RecordDamage::None},
        {"one byte", Bytes({0x9C}), RecordDamage::None},
        {"two bytes", Bytes({0x9C, 0xC4}), RecordDamage::None},
        {"three bytes", Bytes({0x9C, 0xC4, 0x00}), RecordDamage::None},
        {"header only", Header(), RecordDamage::None},
        {"length cut off", Header() + Bytes({8, 0, 0}), RecordDamage::RecordLengthPastBody},
        {"length past the body", Header() + U32(9) + kGood, RecordDamage::RecordLengthPastBody},
        {"huge length", Header() + U32(0x7FFFFFFF) + kGood, RecordDamage::RecordLengthPastBody},
        {"negative length", Header() + U32(0xFFFFFFF8) + kGood, RecordDamage::NegativeLength},
        {"truncated record", (Header() + Record(kGood)).substr(0, 14), RecordDamage::RecordLengthPastBody},
        {"field header cut", Header() + Record(kGood + Bytes({2})), RecordDamage::FieldHeaderPastRecord, true},
        {"text length cut", Header() + Record(kGood + Bytes({1, '0', 5, 0})), RecordDamage::FieldHeaderPastRecord, true},
        {"negative text length", Header() + Record(kGood + Bytes({1, '0', 0xFF, 0xFF, 0xFF, 0xFF, 't'})),
         RecordDamage::NegativeLength, true},
        {"name over 127 bytes", Header() + Record(kGood + Bytes({0x80, '1'}) + std::string(128, 'n') + U32(1)),
         RecordDamage::NegativeNameLength, true},
        {"name past the record", Header() + Record(kGood + Bytes({9, '1', 'a', 'b'})), RecordDamage::NamePastRecord, true},
        {"value past the record", Header() + Record(kGood + Bytes({1, '1', 'v', 1, 0})),
         RecordDamage::ValuePastRecord, true},
        {"text past the record", Header() + Record(kGood + Bytes({1, '0', 9, 0, 0, 0, 't', 'a', 'b'})),
         RecordDamage::ValuePastRecord, true},
        {"unknown type", Header() + Record(kGood + Field("x", 'b', "")), RecordDamage::UnknownType, true},
        {"type zero byte", Header() + Record(kGood + Field("x", '\0', "")), RecordDamage::UnknownType, true},
    };
}

class RecordFileDamage : public ::testing::TestWithParam<DamageCase> {
protected:
    tavrotest::TempDir dir_;
    tavrotest::ScriptedPrompts prompts_;
};

TEST_P(RecordFileDamage, StopsTheFileAndTellsTheUserOnce)
{
    const DamageCase& damage = GetParam();
    tavrotest::WriteFileBytes(dir_ / "damaged.qel", damage.bytes);
    std::wstring path = os::FromUtf8((dir_ / "damaged.qel").string());

    CRecordFile file(path, true);
    // The start values tell read from unread: GetInt leaves its target alone when the field is
    // absent, while GetBool sets it to false.
    int32_t first = 0, again = -1;
    bool flag = true;
    CRecord(file).GetInt(L"a1", first);
    CRecord(file).GetInt(L"a1", again).GetBool(L"a1", flag);

    EXPECT_TRUE(file.HasError());
    EXPECT_EQ(file.GetDamage(), damage.damage);
    EXPECT_EQ(file.GetUnreadBytes(), 0);
    EXPECT_EQ(again, -1) << "a record after the damage reads as empty";
    EXPECT_FALSE(flag);
    if (damage.damage == RecordDamage::None) {
        EXPECT_TRUE(prompts_.Asked().empty());
        return;
    }
    EXPECT_EQ(prompts_.Texts(), std::vector<std::wstring>{L"文件已损坏：" + path});
    EXPECT_EQ(prompts_.Asked()[0].type, unsigned(os::kPromptOk | os::kPromptIconError));
    EXPECT_EQ(first, damage.keepsFirstField ? 1 : 0) << "fields indexed before the damage stay readable";
}

INSTANTIATE_TEST_SUITE_P(Corpus, RecordFileDamage, ::testing::ValuesIn(DamageCases()),
                         [](const auto& info) {
                             std::string name;
                             // Test names may hold letters, digits and underscores, so "two bytes"
                             // becomes two_bytes. The cast keeps isalnum defined for a negative
                             // char.
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(RecordFileDamageOrder, ThirdFieldOfUnknownTypeKeepsTheFirstTwo)
{
    tavrotest::TempDir dir;
    tavrotest::ScriptedPrompts prompts;
    // The type of c is unknown, so where its value ends cannot be told; d and the two records
    // after it are out of reach, which keeps d and e at 0.
    std::string fields = Field("a", '1', U32(1)) + Field("b", '0', "two") + Field("c", 'b', "") + Field("d", '1', U32(4));
    tavrotest::WriteFileBytes(dir / "f.qel",
                              Header() + Record(fields) + Record(Field("e", '1', U32(5))) + Record(Field("e", '1', U32(6))));
    CRecordFile file(os::FromUtf8((dir / "f.qel").string()), true);
    int32_t a = 0, d = 0, e = 0;
    std::wstring b;
    CRecord(file).GetInt(L"a", a).GetString(L"b", b).GetInt(L"d", d);
    CRecord(file).GetInt(L"e", e);
    CRecord(file).GetInt(L"e", e);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, L"two");
    EXPECT_EQ(d, 0);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(file.GetDamage(), RecordDamage::UnknownType);
}

TEST(RecordFileDamageOrder, MissingFileReadsAsEmptyWithoutAMessage)
{
    tavrotest::TempDir dir;
    tavrotest::ScriptedPrompts prompts;
    CRecordFile file(os::FromUtf8((dir / "none.qel").string()), true);
    int32_t value = 3;
    CRecord(file).GetInt(L"a1", value);
    EXPECT_TRUE(file.HasError());
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(prompts.Asked().empty());
}

TEST(RecordFileCounts, CountsTheBodyCannotMeetAreDamage)
{
    tavrotest::TempDir dir;
    tavrotest::ScriptedPrompts prompts;
    const std::string twoRecords = Header() + Record(kGood) + Record(kGood);
    tavrotest::WriteFileBytes(dir / "f.qel", twoRecords);
    const std::wstring path = os::FromUtf8((dir / "f.qel").string());

    struct Case {
        const char* name;
        std::function<void(CRecordFile&)> read;
        RecordDamage damage;
    };
    // The body is 24 bytes, two records of 4 + 8. Even empty records take four bytes, so 1000
    // cannot fit.
    const std::vector<Case> cases = {
        {"record count past the body", [](CRecordFile& file) { EXPECT_EQ(BoundRecordCount(1000, file), 0); },
         RecordDamage::CountPastBody},
        {"body ends before the count",
         [](CRecordFile& file) {
             int read = 0;
             // The third ExpectRecord finds no record left; that call, not the end of the file
             // itself, makes the short count damage.
             for (int i = 0; i < 3 && file.ExpectRecord(); ++i, ++read)
                 CRecord record(file);
             EXPECT_EQ(read, 2);
         },
         RecordDamage::EndBeforeCounts},
        {"item count past the fields",
         [](CRecordFile& file) {
             CRecord record(file);
             // The record has one field, so a claim of two items is cut to one.
             EXPECT_EQ(CountBudget(record).Take(2), 1);
         },
         RecordDamage::CountPastBody},
    };
    // Opened afresh for each case, as damage stays with the CRecordFile; the shared prompts then
    // count one message per case.
    for (const Case& c : cases) {
        CRecordFile file(path, true);
        c.read(file);
        EXPECT_TRUE(file.HasError()) << c.name;
        EXPECT_EQ(file.GetDamage(), c.damage) << c.name;
    }
    EXPECT_EQ(prompts.Asked().size(), cases.size());
}

TEST(RecordFileSize, AFileOverTheFormatsLimitIsRefusedWithoutReadingIt)
{
    tavrotest::TempDir dir;
    tavrotest::ScriptedPrompts prompts;
    // Sparse: no disk space and nothing to read in.
    tavrotest::WriteFileBytes(dir / "huge.qel", Header() + Record(kGood));
    // The start of the file is valid, so its size is the one reason for refusal.
    std::filesystem::resize_file(dir / "huge.qel", 2200000000ull);

    CRecordFile file(os::FromUtf8((dir / "huge.qel").string()), true);
    EXPECT_TRUE(file.HasError());
    EXPECT_EQ(file.GetDamage(), RecordDamage::FileTooLarge);
    EXPECT_EQ(file.GetUnreadBytes(), 0);
    EXPECT_EQ(prompts.Asked().size(), 1u);
}

}
