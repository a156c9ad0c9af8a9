/*
 * Loads small page files through the page loader and checks how a page takes its width along a
 * chain of master pages. Each load resolves its keys against the BIN folder of the current
 * project, so the fixture installs a model in the store services first and removes it afterwards.
 * Prompts are scripted, which lets a test count the messages a broken chain gives.
 */
#include "store/CPageLoader.h"

#include <gtest/gtest.h>

#include "platform/os/CodePage.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CStoreServices.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace page_loader_test {

class PageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetCurrentProject takes ownership of the model. model_ is only a borrowed pointer to it
        // and ends with the SetCurrentProject(nullptr) in TearDown.
        auto model = std::make_unique<CProjectModel>();
        model->folder = Folder();
        model_ = model.get();
        StoreServices().SetCurrentProject(std::move(model));
    }
    void TearDown() override { StoreServices().SetCurrentProject(nullptr); }

    std::wstring Folder() const { return os::FromUtf8(dir_.Path().string()); }

    // A page file under BIN with the given type, width and master key.
    void WritePage(const std::wstring& name, int type, int width, const std::wstring& master)
    {
        CPageData page;
        page.name = name;
        page.pageType = type;
        page.width = width;
        page.masterPagePath = master;
        page.filePath = Folder() + L"\\BIN\\" + name;
        ASSERT_TRUE(CProjectSerializer().CreatePageFile(page));
    }

    // Loads a normal page file the way a view does, without a document.
    CPageData LoadNormalPage(const std::wstring& name)
    {
        CPageData page;
        page.filePath = Folder() + L"\\BIN\\" + name;
        CElementList elements;
        // The context points at locals of this function. The elements are freed before returning,
        // so only the page data, returned by value, reaches the test.
        PageLoadContext context;
        context.pageData = &page;
        context.elements = &elements;
        CProjectLoader reader;
        CPageLoader().LoadPageFile(context, reader);
        DeleteElementList(&elements, false);
        return page;
    }

    tavrotest::TempDir dir_;
    CProjectModel* model_ = nullptr;
};

TEST_F(PageLoaderTest, AMasterPageIsReadOnceAndShared)
{
    WritePage(L"m.mqel", PageType::Master, 960, L"");
    std::shared_ptr<CPageData> first = CPageLoader().LoadPageByPath(L"\\m.mqel");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 960);
    // Compares pointers, not contents: the second load must return the very object that the first
    // one left in the model's master list.
    EXPECT_EQ(CPageLoader().LoadPageByPath(L"\\m.mqel"), first);
    ASSERT_NE(model_->FindMasterPage(L"\\m.mqel"), nullptr);

    WritePage(L"p.qel", PageType::Normal, 100, L"\\m.mqel");
    // The page's own width of 100 gives way to the 960 of its master.
    EXPECT_EQ(LoadNormalPage(L"p.qel").width, 960);
}

TEST_F(PageLoaderTest, AMasterThatNamesItselfGivesAMessageNotACrash)
{
    // Following master keys from this file leads straight back to it. The load has to end with one
    // message and still pass on the width 700.
    WritePage(L"self.mqel", PageType::Normal, 700, L"\\self.mqel");
    WritePage(L"p.qel", PageType::Normal, 100, L"\\self.mqel");
    tavrotest::ScriptedPrompts prompts;
    EXPECT_EQ(LoadNormalPage(L"p.qel").width, 700);
    EXPECT_EQ(prompts.Asked().size(), 1u);
}

TEST_F(PageLoaderTest, ACycleOfTwoMastersGivesAMessageNotACrash)
{
    WritePage(L"a.mqel", PageType::Normal, 500, L"\\b.mqel");
    WritePage(L"b.mqel", PageType::Normal, 600, L"\\a.mqel");
    WritePage(L"p.qel", PageType::Normal, 100, L"\\a.mqel");
    tavrotest::ScriptedPrompts prompts;
    // The chain runs p, a, b and back to a. The page ends up with the 500 of its direct master a,
    // not the 600 of b, and the whole cycle costs one message.
    EXPECT_EQ(LoadNormalPage(L"p.qel").width, 500);
    EXPECT_EQ(prompts.Asked().size(), 1u);
}

TEST_F(PageLoaderTest, AMissingMasterStopsThePageLoadWithTheErrorText)
{
    WritePage(L"p.qel", PageType::Normal, 100, L"\\gone.mqel");
    tavrotest::ScriptedPrompts prompts;
    LoadNormalPage(L"p.qel");
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_EQ(prompts.Texts()[0], L"error:找不到母板路径！");
}

TEST_F(PageLoaderTest, MasterKeysMayNotLeaveTheBinFolder)
{
    tavrotest::TempDir outside;
    EXPECT_EQ(CPageLoader().LoadPageByPath(L"\\..\\secret.mqel"), nullptr);
    EXPECT_EQ(CPageLoader().LoadPageByPath(os::FromUtf8(outside.Path().string()) + L"\\x.mqel"), nullptr);
}

}
