// Importing into and deleting from the per-user component store without a
// window: the plug-in list, its file and the store's folders stay in step,
// and a failed step changes none of them.
#include "dynamic/ComponentStoreActions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>

#include "dynamic/ComponentStore.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "store/CTemplateRecord.h"
#include "store/PluginList.h"
#include "support/PackageFixtures.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

namespace component_store_actions_test {

namespace fs = std::filesystem;

// Both constants spell the same 32 hex digits: the package carries them in upper case and the
// store files the component under the lower-case form, so the tests look the component up by kKey,
// not kId.
const wchar_t kId[] = L"0123456789ABCDEF0123456789ABCDEF";
const wchar_t kKey[] = L"0123456789abcdef0123456789abcdef";

// What a store action may change.
struct State {
    PluginListMap list;
    std::string listFile;
    std::set<std::string> files;
    bool operator==(const State&) const = default;
};

// data_ plays the user's data folder and work_ holds the page and the packages, so building a
// package never shows in a Snapshot of the store. The members are public because the case tables
// act on the fixture through a ComponentStoreActionsTest reference, which a test's own class could
// not use to reach protected members.
class ComponentStoreActionsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        setenv("TAVRO_DATA_DIR", data_.Path().c_str(), 1);
        StoreServices().CreateDataFolders();
        ThePluginList().clear();
        fs::create_directories(work_.Path());
        std::ofstream(work_ / "page.tqel", std::ios::binary) << "page";
    }
    void TearDown() override { ThePluginList().clear(); }

    // Fills in a valid component first and runs change last, so a case overrides just the field it
    // wants to spoil, for example clearing page to get a package without one. An empty change
    // leaves the valid defaults.
    fs::path Package(const std::function<void(tavrotest::ComponentFixture&)>& change = {})
    {
        tavrotest::ComponentFixture fixture;
        fixture.id = kId;
        fixture.name = L"news.tqel";
        fixture.page = work_ / "page.tqel";
        if (change)
            change(fixture);
        return tavrotest::WriteComponentPackage(work_.Path(), fixture);
    }
    // Importing takes two steps: the id and header length are read from the package, then handed
    // to the import itself. The read is checked with EXPECT because an ASSERT cannot be used in a
    // function that returns a value; if it fails, the import still runs with whatever was read.
    ComponentStoreResult Import(const fs::path& package)
    {
        std::wstring id;
        std::int32_t headerLength = 0;
        EXPECT_TRUE(ReadComponentId(os::FromUtf8(package.string()), id, headerLength));
        return ImportComponentPackage(os::FromUtf8(package.string()), id, headerLength);
    }
    State Snapshot() const
    {
        const fs::path listFile = data_ / "plugins" / "Config";
        // One case puts a folder where the list file belongs, so the type is checked before
        // reading; for a folder the text stays empty.
        State state{ThePluginList(), fs::is_regular_file(listFile) ? tavrotest::ReadFileBytes(listFile) : "", {}};
        for (const auto& entry : fs::recursive_directory_iterator(data_ / "plugins"))
            state.files.insert(fs::relative(entry.path(), data_.Path()).string());
        return state;
    }

    tavrotest::TempDir data_;
    tavrotest::TempDir work_;
    fs::path made_;
    tavrotest::ScriptedPrompts prompts_;
};

TEST_F(ComponentStoreActionsTest, AnImportedComponentIsListedAndADeletedOneGoesWithItsFiles)
{
    const ComponentStoreResult imported = Import(Package());
    ASSERT_EQ(imported.outcome, ComponentStoreOutcome::Done);
    EXPECT_EQ(imported.key, kKey);
    ASSERT_EQ(ThePluginList().count(kKey), 1u);
    EXPECT_EQ(ThePluginList().at(kKey).path, std::wstring(L"plugins\\") + kKey + L"\\news.tqel");
    EXPECT_TRUE(fs::exists(data_ / "plugins" / os::ToUtf8(kKey) / "news.tqel"));
    EXPECT_NE(Snapshot().listFile.find("news.tqel"), std::string::npos);

    // A copy, because deleting removes the entry from the list and a reference into it would no
    // longer be valid afterwards.
    const PluginEntry entry = ThePluginList().at(kKey);
    EXPECT_EQ(DeleteComponent(entry).outcome, ComponentStoreOutcome::Done);
    EXPECT_TRUE(ThePluginList().empty());
    EXPECT_FALSE(fs::exists(data_ / "plugins" / os::ToUtf8(kKey)));
    EXPECT_EQ(Snapshot().listFile.find("news.tqel"), std::string::npos);
}

TEST_F(ComponentStoreActionsTest, AFailedStepLeavesTheListItsFileAndTheStoreAsTheyWere)
{
    using Act = std::function<ComponentStoreResult(ComponentStoreActionsTest&)>;
    const Act deleteInstalled = [](ComponentStoreActionsTest& t) { return DeleteComponent(ThePluginList().at(kKey)); };
    struct Case {
        const char* what;
        bool installed;  // the component is in the store before
        // Runs before the snapshot, so whatever it plants in the store counts as the state to be
        // kept. Empty for a case that needs no package.
        std::function<fs::path(ComponentStoreActionsTest&)> package;  // made before the act
        Act act;
        ComponentStoreOutcome outcome;
        std::wstring message;
        bool fullDisk = false;
    };
    // Wraps a change to the fixture into a step that builds the package later, inside the loop.
    // The change is captured by copy, since the parameter is gone once packageOf returns.
    const auto packageOf = [](std::function<void(tavrotest::ComponentFixture&)> change) {
        return [change](ComponentStoreActionsTest& t) { return t.Package(change); };
    };
    const Act importMade = [](ComponentStoreActionsTest& t) { return t.Import(t.made_); };
    const Case cases[] = {
        {"import: info names another id", true, packageOf([](auto& f) { f.infoId = L"FEDCBA9876543210FEDCBA9876543210"; }),
         importMade, ComponentStoreOutcome::Damaged, L"文件已损坏："},
        {"import: the page is missing", true, packageOf([](auto& f) { f.page.clear(); }), importMade,
         ComponentStoreOutcome::NoPage, L"无法找到tqel文件！"},
        {"import: the list file cannot be replaced", false,
         [](ComponentStoreActionsTest& t) {
             // A folder in the list file's place: the new list is written
             // but never takes its name.
             fs::create_directories(t.data_ / "plugins" / "Config" / "held");
             return t.Package();
         },
         importMade, ComponentStoreOutcome::ListNotSaved, L""},
        {"delete: the disk is full", true, {}, deleteInstalled, ComponentStoreOutcome::ListNotSaved, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's SetUp runs once for the whole test, so each case empties the list and
        // rebuilds the plugins folder itself. Without this the folder planted in the list file's
        // place would still be there for the case after it.
        ThePluginList().clear();
        fs::remove_all(data_ / "plugins");
        StoreServices().CreateDataFolders();
        if (c.installed) {
            ASSERT_EQ(Import(Package()).outcome, ComponentStoreOutcome::Done);
        }
        if (c.package)
            made_ = c.package(*this);
        const State before = Snapshot();
        ComponentStoreResult result;
        {
            // Holds the hook that was in place before, and is empty when the case installed none,
            // so it also tells whether there is something to restore.
            std::optional<os::FileFaultHook> previous;
            // The hook answers true for an operation that is to fail. Here that is Flush alone;
            // the other operations go through.
            if (c.fullDisk)
                previous = os::SetFileFaultHook([](os::FileOp op) { return op == os::FileOp::Flush; });
            result = c.act(*this);
            if (previous)
                os::SetFileFaultHook(std::move(*previous));
        }
        EXPECT_EQ(result.outcome, c.outcome);
        // A damaged package is told as an error naming the user's file.
        const bool damaged = c.outcome == ComponentStoreOutcome::Damaged;
        EXPECT_EQ(result.message, damaged ? c.message + os::FromUtf8(made_.string()) : c.message);
        EXPECT_EQ(result.error, damaged);
        const State after = Snapshot();
        EXPECT_EQ(after.list, before.list);
        EXPECT_EQ(after.listFile, before.listFile);
        // A refused list leaves the new folder in place: only the package's
        // checks keep the store as it was.
        if (c.outcome != ComponentStoreOutcome::ListNotSaved || c.installed) {
            // Reached by the two refused packages and the failed delete, so a delete that cannot
            // save its list must leave the component's files in place too.
            EXPECT_EQ(after.files, before.files);
        }
    }
}

// Bytes that no packer can make smaller.
std::string NoiseBytes(size_t count)
{
    // The fixed seed gives the same bytes on each run, so the size of the package does not vary
    // between runs.
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

// An earlier copy is installed first, so a failed import has something it could damage. The small
// disk is mounted on $Tmp alone, which makes staging fail while the store's own folder is not
// limited.
TEST_F(ComponentStoreActionsTest, AnImportTheDiskCannotHoldSaysWhyAndInstallsNothing)
{
    ASSERT_EQ(Import(Package()).outcome, ComponentStoreOutcome::Done) << "an earlier copy is installed";
    fs::create_directories(data_ / "$Tmp");
    // 64 KiB, or 65536 bytes. The noise is twice that, 131072 bytes, and cannot be packed to fit;
    // the zeros are four times that, 262144 bytes, and pack small, so there it is the unpacked
    // contents that overflow the disk.
    constexpr size_t kDiskBytes = 64 * 1024;
    struct Case {
        const char* what;
        std::map<fs::path, std::string> files;
        bool readOnly;
        std::wstring cause;
    };
    const Case cases[] = {
        {"a package larger than the disk", {{"images/photo.bin", NoiseBytes(2 * kDiskBytes)}}, false,
         L"磁盘已满，无法导入文件："},
        {"contents larger than the disk", {{"images/blank.bin", std::string(4 * kDiskBytes, '\0')}}, false,
         L"磁盘已满，无法导入文件："},
        {"a read-only disk", {}, true, L"磁盘为只读，无法导入文件："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built in work_ before the disk is mounted, so the limit affects the import and not the
        // making of the package.
        const fs::path package = Package([&c](tavrotest::ComponentFixture& f) {
            f.files = c.files;
            f.version = 2.0f;
        });
        const State before = Snapshot();
        tavrotest::SmallDisk disk(data_ / "$Tmp", kDiskBytes);
        REQUIRE_MOUNTED(disk);
        if (c.readOnly)
            ASSERT_TRUE(disk.MakeReadOnly());
        const ComponentStoreResult result = Import(package);
        EXPECT_EQ(result.outcome, ComponentStoreOutcome::DiskRefused);
        EXPECT_EQ(result.message, c.cause + os::FromUtf8(package.string()));
        EXPECT_TRUE(result.error);
        EXPECT_EQ(Snapshot(), before) << "the installed copy, the list and its file as they were";
        // Has to be checked while disk is still in scope, so that the folder looked at is the
        // mounted one.
        EXPECT_TRUE(fs::is_empty(disk.Path())) << "no stage is left";
    }
}

// Two passes over the same project: one where the save works and one where it fails. The news
// table and the getnews event have the component as their sole user and must go with it; the
// shared table has another user and must stay.
TEST_F(ComponentStoreActionsTest, AnUnloadedComponentLeavesTheProjectWithWhatOnlyItOwnedOrNothingChanges)
{
    for (const bool fullDisk : {false, true}) {
        SCOPED_TRACE(fullDisk ? "the disk is full" : "unloaded");
        tavrotest::TempDir dir;
        CProjectModel project;
        project.folder = os::FromUtf8(dir.Path().string());
        project.projectFilePath = project.folder + L"\\site.tpro";
        project.AddPlugin(kKey, std::make_unique<CTemplateRecord>());
        CDataTableInfo owned = tavrotest::NewsSource();
        owned.origin = TableOrigin::Imported;
        owned.users = {kKey};
        project.GetTables()[owned.name] = owned;
        CDataTableInfo shared = owned;
        shared.name = L"shared";
        shared.users = {kKey, L"other"};
        project.GetTables()[shared.name] = shared;
        ServerEventRecord event = tavrotest::PackagedEvent(L"getnews", L"GetNews", L'3');
        event.origin = EventOrigin::Component;
        event.users = {kKey};
        project.SetServerEvent(event.name, event);
        ASSERT_TRUE(project.Save());
        // The address is kept to check, after a failed save, that the project still holds this
        // same record and not a rebuilt one.
        const CTemplateRecord* held = project.FindPlugin(kKey);
        const CProjectModel::TableMap tablesBefore = project.GetTables();
        const std::string fileBefore = tavrotest::ReadFileBytes(dir / "site.tpro");

        std::optional<os::FileFaultHook> previous;
        if (fullDisk)
            previous = os::SetFileFaultHook([](os::FileOp op) { return op != os::FileOp::Read; });
        const ComponentStoreResult result = UnloadComponent(project, kKey);
        if (previous)
            os::SetFileFaultHook(std::move(*previous));

        if (fullDisk) {
            EXPECT_EQ(result.outcome, ComponentStoreOutcome::ProjectNotSaved);
            EXPECT_EQ(project.FindPlugin(kKey), held);
            EXPECT_EQ(project.GetTables(), tablesBefore);
            EXPECT_NE(project.FindServerEvent(L"getnews"), nullptr);
            EXPECT_EQ(tavrotest::ReadFileBytes(dir / "site.tpro"), fileBefore);
            continue;
        }
        EXPECT_EQ(result.outcome, ComponentStoreOutcome::Done);
        EXPECT_EQ(project.FindPlugin(kKey), nullptr);
        ASSERT_EQ(project.GetTables().size(), 1u);
        EXPECT_EQ(project.GetTables().at(L"shared").users, std::set<std::wstring>{L"other"});
        EXPECT_EQ(project.FindServerEvent(L"getnews"), nullptr);
        // Loads the saved file into an empty project, since the checks above see only the one in
        // memory.
        CProjectModel readBack;
        readBack.projectFilePath = project.projectFilePath;
        ASSERT_TRUE(CProjectLoader().ReadProject(readBack, project.folder));
        EXPECT_TRUE(readBack.GetPlugins().empty());
        EXPECT_EQ(readBack.GetTables().count(L"news"), 0u);
    }
}

}
