// The tag-component pane of the running main window: the project's
// templates and plug-ins as grouped thumbnails, kept current by the hub, a
// click handing the component on, and its height limit.
#include "support/MainWindowRun.h"
#include "support/ScreenPicture.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "editors/panes/CUITagModule.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/PathHelpers.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tag_module_pane_test {

using Pane = CUITagModule;

constexpr std::uint64_t kApartMs = 1000;

class TagModulePaneTest : public tavrotest::MainWindowFixture {
protected:
    void Run(const std::function<void(CTAVROSoftDlg&, Pane&, CProjectModel&)>& body)
    {
        tavrotest::PageProject project({L"page.qel"});
        tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
            window.ShowProjectPanels();
            harness_.Pump();
            ASSERT_NE(window.GetTagModule(), nullptr);
            body(window, *window.GetTagModule(), project.Model());
        });
    }

    // A template page of the project with its preview picture of that size.
    static CTemplateRecord& AddTemplate(CProjectModel& project, const std::wstring& key, int width, int height)
    {
        auto record = std::make_unique<CTemplateRecord>();
        record->name = key.substr(0, key.find(L'.'));
        record->key = key;
        CTemplateRecord& added = *record;
        project.SetTemplate(key, std::move(record));
        WritePicture(GetPluginPngPath(project.folder, key), width, height);
        return added;
    }
    static void WritePicture(const std::wstring& path, int width, int height)
    {
        gfx::Bitmap picture(width, height);
        picture.Fill(0xFF3366CC);
        ASSERT_TRUE(gfx::ImageFile::Save(picture, os::ResolveWinPath(path), "image/png"));
    }
    static std::vector<std::wstring> Titles(const Pane& pane, int group)
    {
        std::vector<std::wstring> titles;
        if (const ImageDropGroup* found = const_cast<Pane&>(pane).List().FindGroup(group))
            for (const CUIImageDropItem* item : found->items)
                titles.push_back(item->title);
        return titles;
    }
    static void Notify(NotifyId id, std::wstring text) { TheApp().Notify(id, &text); }

    os::TestHarness harness_;
};

TEST_F(TagModulePaneTest, TemplatesComeAndGoThroughTheHub)
{
    Run([&](CTAVROSoftDlg& window, Pane& pane, CProjectModel& project) {
        EXPECT_EQ(pane.GetParent(), &window.LeftBerth());
        // No templates: no "本地" group.
        EXPECT_EQ(pane.List().FindGroup(Pane::kLocalGroup), nullptr);

        const CTemplateRecord& head = AddTemplate(project, L"head.tqel", 30, 20);
        Notify(kNotifyTemplateExported, L"head.tqel");
        ASSERT_NE(pane.List().FindGroup(Pane::kLocalGroup), nullptr);
        EXPECT_EQ(pane.List().FindGroup(Pane::kLocalGroup)->title, L"本地");
        EXPECT_EQ(Titles(pane, Pane::kLocalGroup), std::vector<std::wstring>{L"head"});
        const CUIImageDropItem* item = pane.ItemOf(&head);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->image);
        EXPECT_EQ(item->image->Width(), 30);
        EXPECT_EQ(item->image->Height(), 20);
        EXPECT_EQ(item->offset.x, 10);
        EXPECT_EQ(item->offset.y, 15);
        EXPECT_EQ(item->hostKind, Pane::kKindLocal);

        // Saved again: removed and added with the new picture.
        WritePicture(GetPluginPngPath(project.folder, L"head.tqel"), 40, 10);
        Notify(kNotifyTemplateReplaced, L"head.tqel");
        Notify(kNotifyTemplateExported, L"head.tqel");
        EXPECT_EQ(Titles(pane, Pane::kLocalGroup), std::vector<std::wstring>{L"head"});
        item = pane.ItemOf(&head);
        ASSERT_TRUE(item && item->image);
        EXPECT_EQ(item->image->Width(), 40);
        EXPECT_EQ(item->offset.y, 20);

        // Deleted in the file pane: the project has forgotten the template
        // already, and the item goes by its name.
        auto forgotten = project.TakeTemplate(L"head.tqel");
        Notify(kNotifyTemplateDeleted, L"head.tqel");
        EXPECT_EQ(pane.ItemOf(&head), nullptr);
        EXPECT_EQ(pane.List().FindGroup(Pane::kLocalGroup), nullptr);
    });
}

TEST_F(TagModulePaneTest, AReloadListsTemplatesAndPluginsByKeyOnce)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CProjectModel& project) {
        AddTemplate(project, L"b.tqel", 30, 20);
        AddTemplate(project, L"a.tqel", 30, 20);
        auto plugin = std::make_unique<CTemplateRecord>();
        plugin->name = L"slider.qel";
        project.AddPlugin(L"slider", std::move(plugin));
        project.RebuildThumbnails();
        TheApp().Notify(kNotifyProjectSwitched, nullptr);
        TheApp().Notify(kNotifyProjectSwitched, nullptr);
        EXPECT_EQ(Titles(pane, Pane::kLocalGroup), (std::vector<std::wstring>{L"a", L"b"}));
        EXPECT_EQ(Titles(pane, Pane::kSharedGroup), std::vector<std::wstring>{L"slider.qel"});
        EXPECT_EQ(pane.List().FindGroup(Pane::kSharedGroup)->title, L"组件");
        // A reloaded item shows the picture the project holds.
        ASSERT_TRUE(pane.ItemOf(project.FindTemplate(L"a.tqel"))->image);

        Notify(kNotifyPluginUnloaded, L"slider");
        EXPECT_EQ(pane.List().FindGroup(Pane::kSharedGroup), nullptr);
        TheApp().Notify(kNotifyProjectOpening, nullptr);
        EXPECT_EQ(pane.List().FindGroup(Pane::kLocalGroup), nullptr);
        EXPECT_EQ(pane.ItemOf(project.FindTemplate(L"a.tqel")), nullptr);
    });
}

TEST_F(TagModulePaneTest, AClickWithoutACanvasHandsTheComponentToNobodyAndLeaksNothing)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CProjectModel& project) {
        const CTemplateRecord& head = AddTemplate(project, L"head.tqel", 30, 20);
        Notify(kNotifyTemplateExported, L"head.tqel");
        pane.List().ResetLayout(true);
        harness_.Pump();
        const os::RECT rect = pane.ItemOf(&head)->rect;
        const os::POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        harness_.MoveTo(pane.List().m_hWnd, centre);
        harness_.Advance(kApartMs);
        harness_.Click(pane.List().m_hWnd, centre);
        harness_.Pump();
        EXPECT_EQ(pane.List().HoverItem(), pane.ItemOf(&head));
    });
}

TEST_F(TagModulePaneTest, ATemplatePressedInThePaneIsDraggedOntoThePageAsAnInstance)
{
    tavrotest::PageProject project({L"page.qel"});
    tavrotest::RunMainWindow(harness_, [&](CTAVROSoftDlg& window) {
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project.PagePath(L"page.qel");
        window.GetMainView().OpenDocument(std::move(page), false);
        harness_.Pump();
        Pane& pane = *window.GetTagModule();
        CTemplateRecord& card = AddTemplate(project.Model(), L"card.tqel", 30, 20);
        card.pageData = std::make_shared<CPageData>();
        card.pageData->name = L"card";
        card.pageData->pageType = PageType::Template;
        card.thumbnail = std::make_unique<gfx::Bitmap>(16, 16);
        auto* root = new CElemeBaseAttrModel();
        root->SetRect(0, 0, 120, 80);
        card.elements.push_back(root);
        Notify(kNotifyTemplateExported, L"card.tqel");
        pane.List().ResetLayout(true);
        harness_.Pump();

        const os::RECT rect = pane.ItemOf(&card)->rect;
        const os::POINT from = harness_.ScreenPoint(
            pane.List().m_hWnd, os::POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        CWorkView& canvas = *window.GetMainView().GetActiveCanvas();
        const os::POINT to = harness_.ScreenPoint(canvas.m_hWnd, os::POINT{400, 200});
        EXPECT_EQ(os::WindowFromPoint(to), canvas.m_hWnd);
        harness_.MoveTo(from);
        harness_.Advance(kApartMs);
        bool stepRan = false;
        // The press hands the template to the canvas, whose drag loop then
        // takes the moves and the release over the page.
        harness_.WhenIdle([&] {
            stepRan = true;
            harness_.MoveTo(os::POINT{to.x, to.y - 10});
            harness_.MoveTo(to);
            harness_.Release(to);
        });
        harness_.Press(from);
        harness_.Pump();
        EXPECT_TRUE(stepRan);
        const CElementList& elements = canvas.GetPageView()->GetElements();
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements.front()->kind, ElemeKind::Template);
    });
}

TEST_F(TagModulePaneTest, TheHeightKeepsItsMinimum)
{
    Run([&](CTAVROSoftDlg&, Pane& pane, CProjectModel&) {
        const struct {
            int dragged;
            int kept;
        } cases[] = {{250, 300}, {300, 300}, {420, 420}};
        for (const auto& c : cases) {
            pane.ResizeHeight(c.dragged);
            EXPECT_EQ(pane.GetHeight(), c.kept) << c.dragged;
        }
    });
}

TEST_F(TagModulePaneTest, PictureOfTheLeftBerthWithTwoTemplates)
{
    constexpr tavrotest::PictureTolerance kTolerance{8, 300};
    Run([&](CTAVROSoftDlg& window, Pane&, CProjectModel& project) {
        AddTemplate(project, L"head.tqel", 30, 20);
        AddTemplate(project, L"foot.tqel", 50, 25);
        project.RebuildThumbnails();
        TheApp().Notify(kNotifyProjectSwitched, nullptr);
        harness_.Pump();
        const os::RECT berth = window.LeftBerth().GetWindowRect();
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("shell", "left-berth-panes", kTolerance, berth));
    });
}

}
