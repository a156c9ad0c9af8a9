// A master page saved in one view reaches the views that show it.
#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "platform/os/CodePage.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/MasterPageEntry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace saved_page_test {

// The caller takes over the new element by putting it into a list.
CElemeBaseAttrModel* Element(const std::wstring& id)
{
    auto* element = new CElemeBaseAttrModel();
    element->elementId = id;
    element->SetRect(0, 0, 100, 20);
    return element;
}

// The parameter says whether the saved page's path lies inside the project's BIN folder.
class SavedMasterPage : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(dir_.Path().string());
        std::filesystem::create_directories(dir_.Path() / "BIN");
        std::ofstream(dir_.Path() / "BIN" / "m.mqel") << "page";
        auto entry = std::make_unique<MasterPageEntry>();
        entry->pageData = std::make_shared<CPageData>();
        entry->pageData->pageType = PageType::Master;
        entry->pageData->name = L"m.mqel";
        // The registry starts with one element while the saved view holds two, so the element
        // count tells which version a list came from.
        entry->elements.push_back(Element(L"header"));
        project->SetMasterPage(L"\\m.mqel", std::move(entry));
        // The raw pointer is taken before ownership moves to the services; the tests use it while
        // the project is still the current one.
        project_ = project.get();
        CanvasServices().SetCurrentProject(std::move(project));

        master_.GetPageData().pageType = PageType::Master;
        // Differs from the registry's spelling in case, so the test also needs the save to find
        // its entry in spite of that.
        master_.GetPageData().name = L"M.mqel";
        master_.GetElements().push_back(Element(L"header"));
        master_.GetElements().push_back(Element(L"footer"));
        page_.GetPageData().masterPagePath = L"m.mqel";
        // Loaded before the save, so this page starts with the one-element version of the master
        // page.
        ASSERT_NE(CPageLoader(&page_).LoadMasterPage(L"m.mqel", nullptr), nullptr);
        CanvasServices().AddView(&master_);
        CanvasServices().AddView(&page_);
    }
    void TearDown() override
    {
        // The views are registered by address and are members of the fixture, so they must be
        // taken out before they are destroyed.
        CanvasServices().RemoveView(&page_);
        CanvasServices().RemoveView(&master_);
        CanvasServices().SetCurrentProject(nullptr);
    }

    tavrotest::TempDir dir_;
    CProjectModel* project_ = nullptr;
    CPageView master_;
    CPageView page_;
};

TEST_P(SavedMasterPage, IsRebuiltInTheViewsShowingItOnlyFromInsideBin)
{
    const bool insideBin = GetParam();
    // The folder in the path is the one thing that differs between the two runs; the file name
    // stays the same.
    master_.GetPageData().filePath = project_->folder + (insideBin ? L"\\BIN\\m.mqel" : L"\\other\\m.mqel");
    master_.PropagateSavedPage(master_.GetPageData());
    EXPECT_EQ(project_->FindMasterPage(L"\\m.mqel")->elements.size(), insideBin ? 2u : 1u);
    // The save just marks the page that shows the master page. The view that did the saving is not
    // marked.
    EXPECT_EQ(page_.masterChanged, insideBin ? 1 : 0);
    EXPECT_EQ(master_.masterChanged, 0);

    // Takes in the marked change and resets the mark. In the run outside BIN there is nothing to
    // take in: the page keeps its one element and stays unmodified.
    page_.ApplyExternalChanges();
    EXPECT_EQ(page_.masterChanged, 0);
    ASSERT_EQ(page_.GetElements().size(), insideBin ? 2u : 1u);
    EXPECT_EQ(page_.IsModified(), insideBin);
    // The view shows its own copy, never the registry's elements.
    EXPECT_NE(page_.GetElements().front(),
              project_->FindMasterPage(L"\\m.mqel")->elements.front());
}

INSTANTIATE_TEST_SUITE_P(Path, SavedMasterPage, testing::Bool(),
                         [](const auto& info) { return info.param ? "InsideBin" : "OutsideBin"; });

}
