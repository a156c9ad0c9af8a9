// Loading a component from the store into a PHP project without a window:
// what the project gains, and that a component that cannot be taken, or a
// project that cannot be written, leaves the project as it was.
#include "generate/ComponentLoad.h"

#include <gtest/gtest.h>

#include <functional>

#include "dynamic/ComponentStore.h"
#include "dynamic/ComponentStoreActions.h"
#include "generate/CSiteServices.h"
#include "model/helpers/Catalogues.h"
#include "platform/os/CodePage.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/PluginList.h"
#include "support/MapKeys.h"
#include "support/PackageFixtures.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "support/TestDataFolder.h"

namespace component_load_test {

namespace fs = std::filesystem;

// The package carries the id in capitals while the store lists the component under the same digits
// in lower case, so the tests look it up by kKey and build the class name in the code file from
// kId.
const wchar_t kId[] = L"0123456789ABCDEF0123456789ABCDEF";
const wchar_t kKey[] = L"0123456789abcdef0123456789abcdef";

using Names = std::vector<std::wstring>;

using tavrotest::KeysOf;

// Each test starts from a freshly imported component and a saved project with nothing in it. SetUp
// can be called again within a test, because it clears the plugin list, the stored plugins and the
// project folder before it fills them.
class ComponentLoadTest : public ::testing::Test {
public:
    // The component "news.tqel" with the news source and the event getnews
    // in the store, and an empty PHP project with its file written.
    void SetUp() override
    {
        // The plugin list and the data folder outlive a single test, so both are emptied before
        // the import; otherwise a component left by the previous case could be found in place of
        // the new one.
        const fs::path data = tavrotest::TestDataFolder();
        ThePluginList().clear();
        fs::remove_all(data / "plugins");
        StoreServices().CreateDataFolders();
        const ServerEventRecord event = tavrotest::PackagedEvent(L"getnews", L"GetNews", L'3');
        tavrotest::ComponentFixture fixture;
        fixture.id = kId;
        fixture.name = L"news.tqel";
        fs::create_directories(work_ / "page");
        fixture.page = work_ / "page" / "news.tqel";
        tavrotest::WriteComponentPage(fixture.page, kId, event.name);
        fixture.sources = {{L"news", tavrotest::NewsSource()}};
        fixture.events = {{event.name, event}};
        // The class name is built from the component's id, and the page, the source, the event and
        // this code all go into one package.
        fixture.code = "<?php\nclass PluginsNews_" + os::ToUtf8(kId) + "TemplatePage {}\n";
        fixture.files = {{"images/logo.png", tavrotest::PngBytes(8, 8, 0xFF00FF00)}};
        const std::wstring package = os::FromUtf8(tavrotest::WriteComponentPackage(work_.Path(), fixture).string());
        std::wstring id;
        std::int32_t headerLength = 0;
        // The id and the header length read here are handed to the import, so a package whose
        // header cannot be read ends the setup before the store is touched.
        ASSERT_TRUE(ReadComponentId(package, id, headerLength));
        ASSERT_EQ(ImportComponentPackage(package, id, headerLength).outcome, ComponentStoreOutcome::Done);
        // Fails with an exception when the import listed the component under any key but the
        // lower-case one. The entry is a member so that a case can alter it before the load.
        entry_ = ThePluginList().at(kKey);

        fs::remove_all(project_.Path());
        fs::create_directories(project_.Path());
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(project_.Path().string());
        // Spelled with a backslash, yet it names the same file that the tests reach as project_ /
        // "site.tpro".
        model->projectFilePath = model->folder + L"\\site.tpro";
        model->kind = kProjectPhp;
        // The pointer is taken before the model is moved away; from the next line on SiteServices
        // owns the project and model_ only borrows it.
        model_ = model.get();
        SiteServices().SetCurrentProject(std::move(model));
        // The file must exist before a load, since one case below takes it away and puts a folder
        // in its place.
        ASSERT_TRUE(model_->Save());
    }
    void TearDown() override
    {
        // Gives up the project while the temporary folders still exist, as the members are
        // destroyed only after TearDown. model_ must not be used afterwards.
        SiteServices().SetCurrentProject(nullptr);
        ThePluginList().clear();
    }

    fs::path ComponentFile(const std::string& name) const
    {
        return tavrotest::TestDataFolder() / "plugins" / os::ToUtf8(kKey) / name;
    }

    // What a load may change in the project.
    struct State {
        // Only the keys are kept, so two snapshots are equal when the same entries are present,
        // whatever the entries hold.
        Names sources;
        Names events;
        Names bindings;
        Names plugins;
        bool operator==(const State&) const = default;
    };
    // KeysOf reads four maps of the live model, so a snapshot stays valid after the model changes.
    State Snapshot() const
    {
        return {KeysOf(model_->GetTables()), KeysOf(model_->serverEvents), KeysOf(model_->dataLists),
                KeysOf(model_->GetPlugins())};
    }

    tavrotest::TempDir work_;
    tavrotest::TempDir project_;
    CProjectModel* model_ = nullptr;
    PluginEntry entry_;
    tavrotest::ScriptedPrompts prompts_;
};

TEST_F(ComponentLoadTest, ALoadedComponentBringsItsSourcesEventsBindingsAndSiteFiles)
{
    // ASSERT rather than EXPECT, because the lookup of the news table further down would throw if
    // the load had brought nothing.
    ASSERT_EQ(LoadComponent(*model_, entry_).outcome, ComponentLoadOutcome::Loaded);
    const State after = Snapshot();
    EXPECT_EQ(after.sources, Names{L"news"});
    EXPECT_EQ(after.events, Names{L"getnews"});
    EXPECT_EQ(after.plugins, Names{kKey});
    EXPECT_FALSE(after.bindings.empty());
    // The source records which component uses it, by the lower-case key.
    EXPECT_EQ(model_->GetTables().at(L"news").users, std::set<std::wstring>{kKey});
    EXPECT_TRUE(fs::exists(project_ / "html" / "images" / "logo.png"));
    // Reads the saved file into a second model, which shows that the load wrote the project and
    // did not only change it in memory.
    CProjectModel readBack;
    readBack.projectFilePath = model_->projectFilePath;
    ASSERT_TRUE(CProjectLoader().ReadProject(readBack, model_->folder));
    EXPECT_EQ(KeysOf(readBack.GetPlugins()), Names{kKey});
    EXPECT_EQ(KeysOf(readBack.serverEvents), Names{L"getnews"});
}

TEST_F(ComponentLoadTest, AComponentThatCannotBeTakenOrAProjectThatCannotBeWrittenLeavesTheProjectAsItWas)
{
    struct Case {
        const char* what;
        // Runs after SetUp and before the snapshot, so the damage it does counts as part of the
        // starting state.
        std::function<void(ComponentLoadTest&)> arrange;
        ComponentLoadOutcome outcome;
        std::wstring message;  // its start
    };
    const Case cases[] = {
        {"another kind of project", [](ComponentLoadTest& t) { t.entry_.projectKind = kProjectAspNet; },
         ComponentLoadOutcome::OtherKind, L"当前项目的类型与选择的组件模板类型不一样"},
        {"the code file is missing", [](ComponentLoadTest& t) { fs::remove(t.ComponentFile("tmp.code")); },
         ComponentLoadOutcome::FileMissing, L"无法找到文件到："},
        {"the contents are damaged",
         [](ComponentLoadTest& t) { tavrotest::WriteFileBytes(t.ComponentFile("info.b"), std::string(64, '\x7f')); },
         ComponentLoadOutcome::NotLoaded, L"无法导入组件！"},
        {"the project file cannot be replaced",
         // A folder in the project file's place: the new file never takes its name.
         [](ComponentLoadTest& t) {
             // A file cannot be renamed over a folder, so the save fails at its last step; the
             // folder inside keeps this one from being empty and so from being removed by a plain
             // delete.
             fs::remove(t.project_ / "site.tpro");
             fs::create_directories(t.project_ / "site.tpro" / "held");
         },
         ComponentLoadOutcome::ProjectNotSaved, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once for this test; it runs again here so that no
        // case sees the missing file or changed entry of the one before.
        SetUp();
        c.arrange(*this);
        const State before = Snapshot();
        const ComponentLoadResult result = LoadComponent(*model_, entry_);
        EXPECT_EQ(result.outcome, c.outcome);
        // Compares only as many characters as the case gives, because a message may go on with a
        // path; an empty expected text matches any message.
        EXPECT_EQ(result.message.substr(0, c.message.size()), c.message);
        EXPECT_TRUE(Snapshot() == before);
    }
}

}
