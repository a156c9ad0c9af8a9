/*
 * Saves the current project's template cache through CPageLoader, loads it back and looks at the
 * record in between. Each test fills the CProjectModel that SetUp makes current, saves, and then
 * either reads the raw keys with CRecord or clears the model and loads again. Two tests write the
 * file by hand to get records that a normal save would not produce. The loader is given no model,
 * so it depends on the project set in StoreServices.
 */
#include "store/CPageLoader.h"

#include <gtest/gtest.h>

#include "platform/os/CodePage.h"
#include "store/CProjectModel.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStoreServices.h"
#include "support/GoldenBytes.h"
#include "support/TempDir.h"
#include "support/TestDataFolder.h"

namespace template_cache_test {

class TemplateCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavrotest::TestDataFolder();
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(dir_.Path().string());
        // Taken before the move below, which leaves the local pointer null. The services own the
        // model from then on and model_ only borrows it.
        model_ = model.get();
        StoreServices().SetCurrentProject(std::move(model));
    }
    void TearDown() override { StoreServices().SetCurrentProject(nullptr); }

    // th is derived from the key, so g1 stores <div>g1</div>, and enb is the same for each entry.
    void AddEntry(const std::wstring& key, std::vector<std::wstring> uc, std::vector<std::wstring> uj,
                  const std::wstring& cs)
    {
        auto entry = std::make_unique<TemplateCacheEntry>();
        entry->uc = std::move(uc);
        entry->uj = std::move(uj);
        entry->cs = cs;
        entry->th = L"<div>" + key + L"</div>";
        entry->enb = L"e";
        model_->SetTemplateCode(key, std::move(entry));
    }

    std::filesystem::path CacheFile() const { return dir_ / "cache/templates/data.t"; }

    tavrotest::TempDir dir_;
    CProjectModel* model_ = nullptr;
};

// Starts from a text that no test stores, so a key that is not found cannot pass for a stored
// empty string.
std::wstring TextOf(CRecord& record, const std::wstring& key)
{
    std::wstring text = L"<missing>";
    record.GetString(key, text);
    return text;
}

// Starts at -1, which no count can have, to tell a missing key from a stored 0.
int IntOf(CRecord& record, const std::wstring& key)
{
    int32_t value = -1;
    record.GetInt(key, value);
    return value;
}

// The name of the uj count is built on the last key used before it. After k0uc1 it is k0uc1ujc,
// while its items are still k0uj0 and on; g2 has no uc items, so its count is simply k1ujc.
TEST_F(TemplateCacheTest, ListKeysFollowTheMovingPrefix)
{
    AddEntry(L"g1", {L"a", L"b"}, {L"c"}, L"x");
    AddEntry(L"g2", {}, {L"d"}, L"y");
    std::wstring css = L"before;";
    ASSERT_TRUE(CPageLoader().SaveTemplateCache(css));
    // Saving appends each entry's cs and a line break to the text passed in, and keeps what was
    // there.
    EXPECT_EQ(css, L"before;x\r\ny\r\n");

    CRecordFile file(model_->GetTemplateCachePath(false), true);
    CRecord record(file);
    EXPECT_EQ(IntOf(record, L"count"), 2);
    EXPECT_EQ(TextOf(record, L"k0"), L"g1");
    EXPECT_EQ(IntOf(record, L"k0ucc"), 2);
    EXPECT_EQ(TextOf(record, L"k0uc0"), L"a");
    EXPECT_EQ(TextOf(record, L"k0uc1"), L"b");
    EXPECT_EQ(IntOf(record, L"k0uc1ujc"), 1);
    EXPECT_EQ(TextOf(record, L"k0uj0"), L"c");
    EXPECT_EQ(IntOf(record, L"k1ujc"), 1);
    EXPECT_EQ(TextOf(record, L"k1uj0"), L"d");
}

TEST_F(TemplateCacheTest, EntriesRoundTrip)
{
    AddEntry(L"g1", {L"a", L"b"}, {L"c"}, L"x");
    AddEntry(L"g2", {}, {}, L"");
    std::wstring css;
    ASSERT_TRUE(CPageLoader().SaveTemplateCache(css));
    // Emptied first, so that what is checked afterwards can only come from the file.
    model_->ClearTemplateCode();
    CPageLoader().LoadTemplateCache();
    ASSERT_EQ(model_->GetTemplateCodeCount(), 2);
    const TemplateCacheEntry* entry = model_->FindTemplateCode(L"g1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->uc, (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(entry->uj, (std::vector<std::wstring>{L"c"}));
    EXPECT_EQ(entry->cs, L"x");
    EXPECT_EQ(entry->th, L"<div>g1</div>");
    EXPECT_EQ(entry->enb, L"e");
}

// Saving an empty cache still has to succeed and replace the file's old content, or g1 would
// return with the next load. The CSS text stays untouched, as there is no entry to append.
TEST_F(TemplateCacheTest, AnEmptiedCacheStaysEmptyAfterAReload)
{
    AddEntry(L"g1", {}, {}, L"x");
    std::wstring css;
    ASSERT_TRUE(CPageLoader().SaveTemplateCache(css));
    model_->RemoveTemplateCode(L"g1");
    css = L"unchanged";
    ASSERT_TRUE(CPageLoader().SaveTemplateCache(css));
    EXPECT_EQ(css, L"unchanged");
    CPageLoader().LoadTemplateCache();
    EXPECT_EQ(model_->GetTemplateCodeCount(), 0);
}

TEST_F(TemplateCacheTest, MissingFileOrZeroCountLoadsNothing)
{
    CPageLoader().LoadTemplateCache();
    EXPECT_EQ(model_->GetTemplateCodeCount(), 0);
    {
        // The block ends the writer's life before the load opens the same path. The record holds a
        // k0 on purpose: the count decides, not the keys.
        CRecordFile file(model_->GetTemplateCachePath(true), false);
        CRecord record(file);
        record.SetInt(L"count", 0).SetString(L"k0", L"g1");
        record.Commit();
        ASSERT_TRUE(file.Save());
    }
    CPageLoader().LoadTemplateCache();
    EXPECT_EQ(model_->GetTemplateCodeCount(), 0);
}

// The four entries cover both lists filled, only uj, only uc with an empty cs, and neither list.
TEST_F(TemplateCacheTest, SavesToTheSameBytes)
{
    AddEntry(L"g1", {L"a", L"b"}, {L"c", L"d"}, L"x");
    AddEntry(L"g2", {}, {L"e"}, L"y");
    AddEntry(L"g3", {L"f"}, {}, L"");
    AddEntry(L"g4", {}, {}, L"z");
    std::wstring css;
    ASSERT_TRUE(CPageLoader().SaveTemplateCache(css));
    EXPECT_TRUE(tavrotest::BytesMatchGolden("store", "template-cache.t", tavrotest::ReadFileBytes(CacheFile())));
}

TEST_F(TemplateCacheTest, AnItemWithoutItsKeyRepeatsTheOneBefore)
{
    {
        CRecordFile file(model_->GetTemplateCachePath(true), false);
        CRecord record(file);
        // k0uc1 and k0uj0 are left out. The loader carries one text through both lists: uc becomes
        // a, a; uj starts with that same a and then reads b from k0uj1.
        record.SetInt(L"count", 1).SetString(L"k0", L"g1");
        record.SetInt(L"k0ucc", 2).SetString(L"k0uc0", L"a");
        record.SetInt(L"k0uc1ujc", 2).SetString(L"k0uj1", L"b");
        record.Commit();
        ASSERT_TRUE(file.Save());
    }
    CPageLoader().LoadTemplateCache();
    const TemplateCacheEntry* entry = model_->FindTemplateCode(L"g1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->uc, (std::vector<std::wstring>{L"a", L"a"}));
    EXPECT_EQ(entry->uj, (std::vector<std::wstring>{L"a", L"b"}));
}

}
