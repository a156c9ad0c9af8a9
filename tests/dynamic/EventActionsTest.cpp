// The event actions without a window: what reaches the project and its
// file, and that a failed step leaves both as they were.
#include "dynamic/EventActions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include "dynamic/ServerEventSignature.h"
#include "model/helpers/Catalogues.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "support/MapKeys.h"
#include "support/PackageFixtures.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace event_actions_test {

using Names = std::vector<std::wstring>;

using tavrotest::KeysOf;

// What an event action may change.
struct State {
    // The three lists hold names only, in key order; a changed record under an unchanged name has
    // to show in file instead.
    Names sources;
    Names serverEvents;
    Names scriptEvents;
    std::string file;
    bool operator==(const State&) const = default;
};

// Public: the cases' actions reach the fixture through a reference.
class EventActionsTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        // A static local outlives the suite, so the folder named in the environment still exists
        // for as long as the tests run.
        static tavrotest::TempDir dataFolder;
        setenv("TAVRO_DATA_DIR", dataFolder.Path().c_str(), 1);
        StoreServices().CreateDataFolders();
    }

    // A PHP project holding a designer event "local", an imported event
    // "shared" that brought "news", and a script event "js1".
    void SetUp() override
    {
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(dir_.Path().string());
        model->projectFilePath = model->folder + L"\\site.tpro";
        model->kind = kProjectPhp;
        model->SetServerEvent(L"local", tavrotest::PackagedEvent(L"local", L"LocalEvent", L'1'));
        ServerEventRecord shared = tavrotest::PackagedEvent(L"shared", L"SharedEvent", L'2');
        shared.origin = EventOrigin::Imported;
        model->SetServerEvent(L"shared", shared);
        CDataTableInfo news = tavrotest::NewsSource();
        news.origin = TableOrigin::Imported;
        // An owner is written as the event's identifier followed by Event. The shared event is the
        // sole user of news, so deleting it must release the table, while deleting local must not
        // touch it.
        news.users = {shared.identifier + L"Event"};
        model->GetTables()[news.name] = news;
        ScriptEventRecord js;
        js.identifier = L"js1";
        js.name = L"滚动";
        model->SetJsEvent(js);
        // Taken before the move, since model is empty afterwards. The services own the project
        // from the next line on and project_ merely points at it, so it is invalid once TearDown
        // or another SetUp replaces the current project.
        project_ = model.get();
        StoreServices().SetCurrentProject(std::move(model));
        // Puts site.tpro on disk, so a Snapshot has bytes to compare and a failed action has an
        // earlier file to keep.
        ASSERT_TRUE(project_->Save());
        getnews_ = Package("get.exeqel", kProjectPhp, tavrotest::PackagedEvent(L"getnews", L"GetNews", L'3'));
    }
    void TearDown() override { StoreServices().SetCurrentProject(nullptr); }

    State Snapshot() const
    {
        return {KeysOf(project_->GetTables()), KeysOf(project_->serverEvents), KeysOf(project_->jsEvents),
                tavrotest::ReadFileBytes(dir_ / "site.tpro")};
    }
    // The file read back holds what the project holds.
    void ExpectFileHoldsProject() const
    {
        // Just the path is set by hand; the rest comes from the file. The comparison covers names,
        // not the contents of the records.
        CProjectModel readBack;
        readBack.projectFilePath = project_->projectFilePath;
        ASSERT_TRUE(CProjectLoader().ReadProject(readBack, project_->folder));
        EXPECT_EQ(KeysOf(readBack.GetTables()), KeysOf(project_->GetTables()));
        EXPECT_EQ(KeysOf(readBack.serverEvents), KeysOf(project_->serverEvents));
        EXPECT_EQ(KeysOf(readBack.jsEvents), KeysOf(project_->jsEvents));
    }
    // The package always brings the one source articles along with the event, so an import adds a
    // table as well. A kind other than the open project's makes the import end as OtherKind.
    std::wstring Package(const std::string& name, int kind, const ServerEventRecord& event)
    {
        const std::filesystem::path path = dir_ / name;
        tavrotest::WriteEventPackage(path, kind, {{L"articles", Articles()}}, event);
        return os::FromUtf8(path.string());
    }
    // The event "local" as the editor builds it after an edit, named name.
    static ServerEventRecord Edited(const std::wstring& name)
    {
        // Keeps the class name LocalEvent, but is built with L'9' where SetUp uses L'1', and gets
        // another description, so an edit can be told from the stored event.
        ServerEventRecord edited = tavrotest::PackagedEvent(name, L"LocalEvent", L'9');
        edited.description = L"改过";
        return edited;
    }
    // A script event as the editor reads it.
    static ScriptEventRecord Read(const std::wstring& identifier)
    {
        ScriptEventRecord read;
        read.identifier = identifier;
        read.name = L"淡入";
        read.script = L"fade();";
        read.time = L"2026-01-02 03:04:05";
        return read;
    }
    static CDataTableInfo Articles()
    {
        // Starts from the news source but takes a name and a guid of its own, so it stands beside
        // news in the project instead of replacing it.
        CDataTableInfo articles = tavrotest::NewsSource(L"sign-articles");
        articles.name = L"articles";
        articles.guid = L"0123456789abcdef0123456789abcdef";
        return articles;
    }

    tavrotest::TempDir dir_;
    CProjectModel* project_ = nullptr;
    // A package of the event "getnews" bringing "articles".
    std::wstring getnews_;
    tavrotest::ScriptedPrompts prompts_;
};

TEST_F(EventActionsTest, EachActionReachesTheProjectAndItsFile)
{
    struct Case {
        const char* what;
        std::function<EventActionResult(EventActionsTest&)> act;
        State after;  // file left empty: read back instead
    };
    // The expected names are written in key order. Adding JS2 is expected to give js2: a script
    // event is stored under the lower-case form of its identifier. Changing js1 with a record read
    // as x keeps js1, because the key passed in decides and the record's own identifier does not.
    const Case cases[] = {
        {"deleting a designer event keeps the sources",
         [](EventActionsTest& t) { return DeleteServerEvent(*t.project_, L"local"); },
         {{L"news"}, {L"shared"}, {L"js1"}}},
        {"deleting an imported event releases the sources it alone owned",
         [](EventActionsTest& t) { return DeleteServerEvent(*t.project_, L"shared"); },
         {{}, {L"local"}, {L"js1"}}},
        {"deleting a script event", [](EventActionsTest& t) { return DeleteScriptEvent(*t.project_, L"js1"); },
         {{L"news"}, {L"local", L"shared"}, {}}},
        {"adding a server event of a class gives the class's events its code",
         [](EventActionsTest& t) {
             // The new event shares the class LocalEvent with local and carries one more line of
             // code; the list holding local names the events that are to receive that code.
             ServerEventRecord added = tavrotest::PackagedEvent(L"added", L"LocalEvent", L'4');
             added.logicScript += L"\n// new";
             return AddServerEvent(*t.project_, added, {L"local"});
         },
         {{L"news"}, {L"added", L"local", L"shared"}, {L"js1"}}},
        {"changing a server event", [](EventActionsTest& t) { return ChangeServerEvent(*t.project_, L"local", Edited(L"local"), {}); },
         {{L"news"}, {L"local", L"shared"}, {L"js1"}}},
        {"renaming a server event", [](EventActionsTest& t) { return ChangeServerEvent(*t.project_, L"local", Edited(L"moved"), {}); },
         {{L"news"}, {L"moved", L"shared"}, {L"js1"}}},
        {"adding a script event", [](EventActionsTest& t) { return AddScriptEvent(*t.project_, Read(L"JS2")); },
         {{L"news"}, {L"local", L"shared"}, {L"js1", L"js2"}}},
        {"changing a script event", [](EventActionsTest& t) { return ChangeScriptEvent(*t.project_, L"js1", Read(L"x")); },
         {{L"news"}, {L"local", L"shared"}, {L"js1"}}},
        {"importing a package merges its event and sources",
         [](EventActionsTest& t) { return ImportEventPackage(*t.project_, t.getnews_); },
         {{L"articles", L"news"}, {L"getnews", L"local", L"shared"}, {L"js1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs the starting project again, because the one before has changed it. A
        // further SetUp replaces the current project and writes site.tpro anew in the same folder.
        SetUp();
        const EventActionResult result = c.act(*this);
        EXPECT_EQ(result.outcome, EventActionOutcome::Done);
        State after = Snapshot();
        after.file.clear();
        EXPECT_EQ(after, c.after);
        ExpectFileHoldsProject();
    }
    // The last case imported; the earlier ones are checked by their own rows.
    EXPECT_EQ(project_->serverEvents.at(L"getnews").origin, EventOrigin::Imported);
    // The imported table must have the imported event as its sole user; that is what lets a later
    // delete of the event release the table, as the second row does for news.
    const std::wstring owner = project_->serverEvents.at(L"getnews").identifier + L"Event";
    EXPECT_EQ(project_->GetTables().at(L"articles").users, std::set<std::wstring>{owner});
}

TEST_F(EventActionsTest, AFailedStepLeavesTheProjectAndItsFileAsTheyWere)
{
    const auto getnews = tavrotest::PackagedEvent(L"getnews", L"GetNews", L'3');
    auto badKey = getnews;
    // An identifier that would climb out of a folder if it were used in a path; the rest of the
    // event is the same as getnews.
    badKey.identifier = L"../../x";
    const auto noise = [](EventActionsTest& t) {
        // 300 equal bytes that form no package. The temporary stream closes with the statement, so
        // the file is complete before the import opens it.
        std::ofstream(t.dir_ / "noise.exeqel", std::ios::binary) << std::string(300, '\x7f');
        return os::FromUtf8((t.dir_ / "noise.exeqel").string());
    };
    struct Case {
        const char* what;
        std::function<EventActionResult(EventActionsTest&)> act;
        EventActionOutcome outcome;
        std::wstring message;
        bool fullDisk = false;
        bool deletesHeld = false;  // the list drops its rows before a delete
    };
    // The rows fall into three groups: an event name that is missing or taken, a save that fails,
    // and a package that cannot be used. The first and last are refused on a working disk, while
    // the failed saves need the fault hook.
    const Case cases[] = {
        {"delete: no such server event", [](EventActionsTest& t) { return DeleteServerEvent(*t.project_, L"gone"); },
         EventActionOutcome::NoSuchEvent, L""},
        {"delete: the disk is full", [](EventActionsTest& t) { return DeleteServerEvent(*t.project_, L"shared"); },
         EventActionOutcome::ProjectNotSaved, L"", true},
        {"change: no such server event",
         [](EventActionsTest& t) { return ChangeServerEvent(*t.project_, L"gone", Edited(L"gone"), {}); },
         EventActionOutcome::NoSuchEvent, L""},
        {"rename: the new name is taken",
         [](EventActionsTest& t) { return ChangeServerEvent(*t.project_, L"local", Edited(L"shared"), {}); },
         EventActionOutcome::NameTaken, L"事件名称已经存在！"},
        {"add: the disk is full",
         [](EventActionsTest& t) {
             return AddServerEvent(*t.project_, tavrotest::PackagedEvent(L"added", L"LocalEvent", L'4'), {L"local"});
         },
         EventActionOutcome::ProjectNotSaved, L"", true},
        {"change: the disk is full",
         [](EventActionsTest& t) { return ChangeServerEvent(*t.project_, L"local", Edited(L"local"), {}); },
         EventActionOutcome::ProjectNotSaved, L"", true},
        {"rename: the disk is full",
         [](EventActionsTest& t) { return ChangeServerEvent(*t.project_, L"local", Edited(L"moved"), {}); },
         EventActionOutcome::ProjectNotSaved, L"", true},
        {"delete script: no such event", [](EventActionsTest& t) { return DeleteScriptEvent(*t.project_, L"gone"); },
         EventActionOutcome::NoSuchEvent, L""},
        {"add script: the disk is full", [](EventActionsTest& t) { return AddScriptEvent(*t.project_, Read(L"js2")); },
         EventActionOutcome::ProjectNotSaved, L"", true},
        {"change script: no such event",
         [](EventActionsTest& t) { return ChangeScriptEvent(*t.project_, L"gone", Read(L"x")); },
         EventActionOutcome::NoSuchEvent, L""},
        {"change script: the disk is full",
         [](EventActionsTest& t) { return ChangeScriptEvent(*t.project_, L"js1", Read(L"x")); },
         EventActionOutcome::ProjectNotSaved, L"", true},
        {"delete script: the disk is full", [](EventActionsTest& t) { return DeleteScriptEvent(*t.project_, L"js1"); },
         EventActionOutcome::ProjectNotSaved, L"", true, true},
        {"import: the package is damaged", [&](EventActionsTest& t) { return ImportEventPackage(*t.project_, noise(t)); },
         EventActionOutcome::Damaged, L"文件已损坏："},
        {"import: the package names a bad key",
         [&](EventActionsTest& t) { return ImportEventPackage(*t.project_, t.Package("key.exeqel", kProjectPhp, badKey)); },
         EventActionOutcome::Refused, L"无法导入事件！"},
        {"import: the package is for another kind",
         [&](EventActionsTest& t) { return ImportEventPackage(*t.project_, t.Package("asp.exeqel", kProjectAspNet, getnews)); },
         EventActionOutcome::OtherKind, L"项目类型不一样，不能导入到当前项目！"},
        {"import: the disk is full",
         [](EventActionsTest& t) { return ImportEventPackage(*t.project_, t.getnews_); },
         EventActionOutcome::ProjectNotSaved, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const State before = Snapshot();
        // What a dialog holds of the project stays valid and as it was.
        const ScriptEventRecord* held = project_->FindJsEvent(L"js1");
        const ServerEventRecord* heldServer = project_->FindServerEvent(L"local");
        // A copy of the contents, because heldServer points into the project and would show a
        // change on both sides of the comparison.
        const ServerEventRecord localBefore = *heldServer;
        EventActionResult result;
        {
            std::optional<os::FileFaultHook> previous;
            // The hook answers true for operations that are to fail. Reads still work, so the
            // import row can read its package and fails when the project is saved.
            if (c.fullDisk)
                previous = os::SetFileFaultHook([](os::FileOp op) { return op != os::FileOp::Read; });
            result = c.act(*this);
            if (previous)
                os::SetFileFaultHook(std::move(*previous));
        }
        EXPECT_EQ(result.outcome, c.outcome);
        // A damaged package is told as an error naming the user's file.
        const bool damaged = c.outcome == EventActionOutcome::Damaged;
        EXPECT_EQ(result.message, damaged ? c.message + os::FromUtf8((dir_ / "noise.exeqel").string()) : c.message);
        EXPECT_EQ(result.error, damaged);
        EXPECT_TRUE(Snapshot() == before);
        // The row that sets deletesHeld makes no promise about records held across the act, so the
        // pointers are not read there; the snapshot above still shows that the names and the file
        // are unchanged.
        if (!c.deletesHeld) {
            EXPECT_EQ(held->name, L"滚动");
        }
        if (!c.deletesHeld) {
            // A Snapshot sees only names in memory, so a half-applied edit of description, code or
            // signature has to be looked for in the record itself.
            EXPECT_EQ(heldServer->description, localBefore.description);
            EXPECT_EQ(heldServer->logicScript, localBefore.logicScript);
            EXPECT_EQ(heldServer->signature, localBefore.signature);
        }
    }
}

TEST_F(EventActionsTest, AChangedServerEventIsNewerAndItsClassSharesTheCode)
{
    ServerEventRecord& local = *project_->FindServerEvent(L"local");
    local.version = 1.0f;
    const std::wstring identifier = local.identifier;
    ServerEventRecord sharer = tavrotest::PackagedEvent(L"sharer", L"LocalEvent", L'5');
    // Differs from the edited code, so the later comparison can succeed only if the change was
    // passed on to this event.
    sharer.logicScript = L"old";
    project_->SetServerEvent(L"sharer", sharer);
    ServerEventRecord edited = Edited(L"local");
    edited.logicScript += L"\n// changed";
    ASSERT_EQ(ChangeServerEvent(*project_, L"local", edited, {L"sharer"}).outcome, EventActionOutcome::Done);
    // The reference is kept through the rename, which must move the record to its new key without
    // making another one; its address is compared below.
    const ServerEventRecord& changed = project_->serverEvents.at(L"local");
    // A change adds 0.001 to the version: 1.0 becomes 1.001 here and the rename below takes it to
    // 1.002. The comparison is approximate because these steps are not exact in float.
    EXPECT_FLOAT_EQ(changed.version, 1.001f);
    EXPECT_EQ(changed.regenerate, 1);
    EXPECT_EQ(changed.identifier, identifier);
    EXPECT_EQ(changed.description, L"改过");
    // The signature is worked out again on a copy and must match the stored one. A stored
    // signature made before the last field it covers was changed would differ.
    ServerEventRecord expected = changed;
    UpdateSignature(expected);
    EXPECT_EQ(changed.signature, expected.signature);
    const ServerEventRecord& shared = project_->serverEvents.at(L"sharer");
    EXPECT_EQ(shared.logicScript, edited.logicScript);
    expected = shared;
    UpdateSignature(expected);
    EXPECT_EQ(shared.signature, expected.signature);

    // A rename keeps only the identity.
    ASSERT_EQ(ChangeServerEvent(*project_, L"local", Edited(L"moved"), {}).outcome, EventActionOutcome::Done);
    EXPECT_EQ(project_->FindServerEvent(L"local"), nullptr);
    EXPECT_EQ(project_->serverEvents.at(L"moved").identifier, identifier);
    EXPECT_EQ(&project_->serverEvents.at(L"moved"), &changed) << "the list's row still points at it";
    EXPECT_FLOAT_EQ(project_->serverEvents.at(L"moved").version, 1.002f);
    ExpectFileHoldsProject();
}

TEST_F(EventActionsTest, AChangedScriptEventOfTheDesignersOwnTakesTheNewTimeAndANewerVersion)
{
    // Both origins take the new script, but an imported event keeps its time and version. With 1.0
    // to start from, the designer's own goes to 1.001 and the imported one stays at 1.0.
    for (const int origin : {EventOrigin::Designer, EventOrigin::Imported}) {
        SCOPED_TRACE(origin);
        SetUp();
        // The change is made in this stored record, so the checks read it through the same
        // reference. The record handed in carries the identifier ignored, which must not replace
        // js1.
        ScriptEventRecord& stored = *project_->FindJsEvent(L"js1");
        stored.origin = origin;
        stored.version = 1.0f;
        stored.time = L"old";
        ASSERT_EQ(ChangeScriptEvent(*project_, L"js1", Read(L"ignored")).outcome, EventActionOutcome::Done);
        const bool own = origin != EventOrigin::Imported;
        EXPECT_EQ(stored.time, own ? L"2026-01-02 03:04:05" : L"old");
        EXPECT_FLOAT_EQ(stored.version, own ? 1.001f : 1.0f);
        EXPECT_EQ(stored.identifier, L"js1");
        EXPECT_EQ(stored.script, L"fade();");
        ExpectFileHoldsProject();
    }
}

}
