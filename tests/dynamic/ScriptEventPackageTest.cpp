// JavaScript event packages: the bytes an export writes, what an import
// brings into a second project, and hostile packages refused without a
// trace in the site, the library or beside the package's own folder.
#include "dynamic/CScriptEventPackage.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sched.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "model/ScriptEventRecord.h"
#include "platform/os/CodePage.h"
#include "store/CPackageFile.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"
#include "support/StoreTestSupport.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

namespace fs = std::filesystem;

namespace script_event_package_test {

const std::wstring kId = L"0123456789abcdef0123456789abcdef";
// Built from kId, which must stay above it: constants of one source file are initialised in the
// order they are written.
const std::string kIdText = os::ToUtf8(kId);
using Tree = std::map<std::string, std::string>;

// Lists exactly the three files that WriteSite creates, so an export of this event finds each of
// them.
ScriptEventRecord MenuEvent()
{
    ScriptEventRecord event;
    event.identifier = kId;
    event.name = L"Menu";
    event.script = L"menu();";
    event.version = 1.002f;
    // A fixed time that no later export can repeat, which lets the import test see that the
    // event's time was replaced.
    event.time = L"2026/01/02 03:04:05";
    event.stylesheets = {L"/styles/a.css"};
    event.scripts = {L"/scripts/a.js"};
    event.images = {L"/images/a.png"};
    return event;
}

// Returns the names sorted, so that tests do not depend on the order in the archive. An archive
// that cannot be opened gives an empty list. Folder entries, whose names end in a slash, are
// included.
std::vector<std::string> ZipNames(const fs::path& archive)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    std::vector<std::string> names;
    if (!zip)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names.push_back(zip_get_name(zip, zip_uint64_t(i), 0));
    // Closes the archive without writing anything back.
    zip_discard(zip);
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the unpacked bytes of one entry, or an empty string when the archive or the entry is
// missing.
std::string ZipEntryBytes(const fs::path& archive, const std::string& name)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    zip_stat_t stat;
    std::string bytes;
    // The size in stat is filled in only when zip_stat succeeds. It is the unpacked size, so one
    // read fetches the whole entry.
    if (zip && zip_stat(zip, name.c_str(), 0, &stat) == 0) {
        bytes.resize(stat.size);
        zip_file_t* file = zip_fopen(zip, name.c_str(), 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
    }
    if (zip)
        zip_discard(zip);
    return bytes;
}

// Two projects in one temporary folder: from_ has a site with files and exports, to_ has an empty
// site and imports. Both are new for each test, while the data folder is shared by the suite, so
// tests that look into it compare with a snapshot or remove what they need gone.
class ScriptEventPackageTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        data_ = new tavrotest::TempDir;
        env_ = new tavrotest::ScopedEnv("TAVRO_DATA_DIR", data_->Path().string());
    }
    static void TearDownTestSuite()
    {
        // The reverse of the order of creation: the guard of the variable goes while the folder it
        // names still exists.
        delete env_;
        delete data_;
    }

    ScriptEventPackageTest()
    {
        for (auto [project, name] : {std::pair{&from_, "from"}, std::pair{&to_, "to"}}) {
            const fs::path folder = dir_ / name;
            fs::create_directories(folder / "HTML");
            project->folder = os::FromUtf8(folder.string());
            // Joined with a backslash, as the store writes paths. The import test later finds the
            // file as site.tpro inside the folder, so the separator is translated on the way to
            // the disk.
            project->projectFilePath = project->folder + L"\\site.tpro";
            project->kind = 0;
        }
        WriteSite(dir_ / "from" / "HTML");
    }

    static void WriteSite(const fs::path& html)
    {
        for (const char* file : {"styles/a.css", "scripts/a.js", "images/a.png"}) {
            fs::create_directories((html / file).parent_path());
            // The content is derived from the path, for example "bytes of scripts/a.js". The
            // replacement test repeats that text to set up a file that is already identical.
            tavrotest::WriteFileBytes(html / file, std::string("bytes of ") + file);
        }
    }
    fs::path ExportFolder() const { return dir_ / "from" / "Export"; }
    fs::path Plugins() const { return fs::path(os::ToUtf8(StoreServices().GetDataPath(L"plugins"))); }

    // A package of the header and a payload archive of the entries.
    fs::path Package(const std::wstring& header, const std::vector<tavrotest::ZipEntry>& entries,
                     const std::function<void(const fs::path&)>& patch = {})
    {
        // The archive's name ends in an underscore. CPackageFile::Write puts the header before it
        // and leaves the finished package under the name without the underscore, which is the path
        // returned below.
        const fs::path archive = dir_ / "hostile.exjqel_";
        tavrotest::WriteArchive(archive, entries);
        // The patch has to run before the header is added, while the file is still a bare archive.
        if (patch)
            patch(archive);
        EXPECT_TRUE(CPackageFile::Write(os::FromUtf8(archive.string()), header));
        return dir_ / "hostile.exjqel";
    }
    // Produces a valid info.b for any id, so a test can pair it with a package folder of another
    // id or cut its bytes short.
    std::string InfoBytes(const std::wstring& id)
    {
        const fs::path info = dir_ / "info.b";
        ScriptEventRecord event = MenuEvent();
        event.identifier = id;
        EXPECT_TRUE(CScriptEventPackage::WriteInfoFile(os::FromUtf8(info.string()), event));
        return tavrotest::ReadFileBytes(info);
    }

    tavrotest::TempDir dir_;
    tavrotest::ScriptedPrompts prompts_;
    CProjectModel from_;
    CProjectModel to_;
    static tavrotest::TempDir* data_;
    static tavrotest::ScopedEnv* env_;
};

tavrotest::TempDir* ScriptEventPackageTest::data_ = nullptr;
tavrotest::ScopedEnv* ScriptEventPackageTest::env_ = nullptr;

TEST_F(ScriptEventPackageTest, ExportWritesTheHeaderAndTheIdFolderWithInfoAndListedFiles)
{
    ScriptEventRecord event = MenuEvent();
    // Given in upper case, while the package name, the header and the folder in the archive are
    // expected in lower case.
    event.identifier = L"0123456789ABCDEF0123456789ABCDEF";
    // The event lists a file outside the site, and that file really exists beside the HTML folder.
    // Its absence from the package therefore comes from the refusal and not from a missing file.
    event.scripts.push_back(L"/../outside.js");
    tavrotest::WriteFileBytes(dir_ / "from" / "outside.js", "secret");
    const auto outcome = CScriptEventPackage::Export(from_, event);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, L"导出JavaScript事件成功！");

    const fs::path package = ExportFolder() / (kIdText + ".exjqel");
    EXPECT_EQ(tavrotest::ReadTree(ExportFolder()).size(), 1u) << "the Export folder holds only the package";
    const std::string bytes = tavrotest::ReadFileBytes(package);
    // The header takes 37 bytes: 5 fixed ones and the 32 digits of the id. The archive follows
    // directly, which is why the payload is cut at 37.
    ASSERT_GT(bytes.size(), 37u);
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x4B\x7B\x38\x62\x20", 5));
    EXPECT_EQ(bytes.substr(5, 32), kIdText) << "the id in lower case";
    const fs::path payload = dir_ / "payload.zip";
    tavrotest::WriteFileBytes(payload, bytes.substr(37));
    std::vector<std::string> files;
    // Folder entries are skipped, so the comparison does not depend on whether the export writes
    // them.
    for (const std::string& name : ZipNames(payload))
        if (name.back() != '/')
            files.push_back(name);
    EXPECT_EQ(files, (std::vector<std::string>{kIdText + "/images/a.png", kIdText + "/info.b",
                                               kIdText + "/scripts/a.js", kIdText + "/styles/a.css"}));
    // info.b holds two records: the first carries only the time, the second the event itself.
    const auto records = storetest::RecordKeys(ZipEntryBytes(payload, kIdText + "/info.b"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], std::vector<std::string>{"time"});
    EXPECT_EQ(records[1].front(), "gs") << "record 2 is the event's record";

    EXPECT_TRUE(CScriptEventPackage::Export(from_, event).done) << "a second export replaces the package";
    EXPECT_EQ(tavrotest::ReadTree(ExportFolder()).size(), 1u);
}

TEST_F(ScriptEventPackageTest, ImportBringsTheEventAndItsFilesAndASecondImportReplacesIt)
{
    ASSERT_TRUE(CScriptEventPackage::Export(from_, MenuEvent()).done);
    const std::wstring package = os::FromUtf8((ExportFolder() / (kIdText + ".exjqel")).string());
    // The second round meets the event and its files already in place. It must end with one event
    // again, not two. The files are identical by then.
    for (int round = 0; round < 2; ++round) {
        const auto outcome = CScriptEventPackage::Import(to_, package);
        EXPECT_EQ(outcome.message, L"导入JavaScript事件成功！");
        ASSERT_EQ(to_.GetJsEvents().size(), 1u);
        const ScriptEventRecord& event = to_.GetJsEvents().at(kId);
        EXPECT_EQ(event.origin, EventOrigin::Imported);
        EXPECT_NE(event.time, MenuEvent().time) << "the export time";
        EXPECT_FLOAT_EQ(event.version, 1.002f);
        // The pictures are copied to the site, as the comparison of the trees below shows, but the
        // imported event no longer lists them.
        EXPECT_TRUE(event.images.empty());
        EXPECT_EQ(event.scripts, MenuEvent().scripts);
    }
    // Compares names and contents of the whole site, so a missing file and an extra one would both
    // fail.
    EXPECT_EQ(tavrotest::ReadTree(dir_ / "to" / "HTML"), tavrotest::ReadTree(dir_ / "from" / "HTML"));
    EXPECT_FALSE(fs::exists(Plugins() / kIdText)) << "the unpacked folder goes";
    // Nothing in the test saved the target project, so the file shows that the import itself did.
    EXPECT_TRUE(fs::exists(dir_ / "to" / "site.tpro"));
}

// Builds one refused package after another and imports each into the same project. The two rows
// with a bad header id use the same bad id for the folder inside, so the header and the archive
// agree and only the form of the id is at fault.
TEST_F(ScriptEventPackageTest, HostilePackagesAreRefusedLeavingNoTrace)
{
    const std::string id = kIdText + "/";
    const std::string info = InfoBytes(kId);
    // Damaged: told as an error naming the user's own file; otherwise no
    // package of this kind.
    struct Case {
        const char* what;
        // A function, so that each package is built only when its turn comes and its failures are
        // reported under the row's name.
        std::function<fs::path()> make;
        bool damaged;
    } cases[] = {
        {"no magic", [&] { tavrotest::WriteFileBytes(dir_ / "x.exjqel", "PK\x03\x04 not a package");
                           return dir_ / "x.exjqel"; }, false},
        {"header id climbing", [&] { return Package(L"..\\..\\x", {{"..\\..\\x/info.b", info}}); },
         false},
        {"header id of 31 digits", [&] { return Package(kId.substr(1), {{kIdText.substr(1) + "/info.b", info}}); },
         false},
        {"climbing entry", [&] { return Package(kId, {{id + "info.b", info}, {id + "../../x.js", "x"}}); },
         true},
        {"absolute entry", [&] { return Package(kId, {{id + "info.b", info}, {"/tmp/x.js", "x"}}); },
         true},
        {"symlink entry", [&] {
             // The entry's mode marks it as a symbolic link, and its content is the link's target.
             // The path is one the event lists, so the refusal is due to the link and not to an
             // unlisted name.
             return Package(kId, {{id + "info.b", info}, {id + "styles/a.css", "/etc/passwd", false, S_IFLNK | 0777u}});
         }, true},
        {"entry outside the id folder", [&] { return Package(kId, {{id + "info.b", info}, {"styles/a.css", "x"}}); },
         true},
        {"1 GB bomb", [&] {
             // Both entries hold only a few bytes, but the patch makes the archive declare 1u <<
             // 30 bytes, that is 1 GiB. The import has to refuse by the declared size.
             return Package(kId, {{id + "info.b", info, false, {}, ZIP_FL_ENC_UTF_8, true},
                                  {id + "scripts/a.js", "zeros", false, {}, ZIP_FL_ENC_UTF_8, true}},
                            [](const fs::path& archive) { tavrotest::PatchDeclaredSizes(archive, 1u << 30); });
         }, true},
        {"100,000 entries", [&] {
             // Built without Package(), because the helper writes this many entries straight into
             // the archive. The header is added in the same way, and the result again loses the
             // underscore.
             const fs::path archive = dir_ / "many.exjqel_";
             tavrotest::WriteManyEmptyEntries(archive, 100'000, id);
             EXPECT_TRUE(CPackageFile::Write(os::FromUtf8(archive.string()), kId));
             return dir_ / "many.exjqel";
         }, true},
        {"info.b of another id", [&] {
             // The header and the folder say kId but the record inside names another event.
             // Nothing is broken in the file, so it counts as an invalid component and not as
             // damaged.
             return Package(kId, {{id + "info.b", InfoBytes(L"fedcba9876543210fedcba9876543210")}});
         }, false},
    };
    // Both folders are made before the snapshot. Otherwise an import that merely creates them
    // would look like one that leaves something behind.
    fs::create_directories(Plugins());
    fs::create_directories(data_->Path() / "$Tmp");
    const Tree dataBefore = tavrotest::ReadTree(data_->Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path package = c.make();
        const auto outcome = CScriptEventPackage::Import(to_, os::FromUtf8(package.string()));
        EXPECT_FALSE(outcome.done);
        // A damaged file is named by the path the user picked; a file of another kind gets the
        // general message and no error mark.
        EXPECT_EQ(outcome.message, c.damaged ? L"文件已损坏：" + os::FromUtf8(package.string()) : L"无效JavaScript组件！");
        EXPECT_EQ(outcome.error, c.damaged);
        EXPECT_TRUE(to_.GetJsEvents().empty());
        // Only the empty HTML folder may be there. A site.tpro would mean that the refused import
        // had saved the project.
        EXPECT_EQ(tavrotest::ReadTree(dir_ / "to"), (Tree{{"HTML", "<dir>"}})) << "site and project untouched";
        EXPECT_EQ(tavrotest::ReadTree(data_->Path()), dataBefore) << "nothing left in the data folder";
        // The place the absolute entry names, outside both trees compared above.
        EXPECT_FALSE(fs::exists("/tmp/x.js"));
    }
}

// The header and the archive are well formed in these rows; only info.b is cut, unreadable or
// absent. The outcome carries the one message, with the path of the user's package and not that of
// a working copy.
TEST_F(ScriptEventPackageTest, ADamagedPackageIsToldOnceAndNeverByTheStagesPaths)
{
    const std::string id = kIdText + "/";
    const std::string info = InfoBytes(kId);
    struct Case {
        const char* what;
        std::vector<tavrotest::ZipEntry> entries;
    } cases[] = {
        {"info.b cut short", {{id + "info.b", info.substr(0, info.size() - 3)}}},
        {"info.b of noise", {{id + "info.b", std::string(64, '\x7f')}}},
        {"no info.b", {{id + "styles/a.css", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path package = Package(kId, c.entries);
        const auto outcome = CScriptEventPackage::Import(to_, os::FromUtf8(package.string()));
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, L"文件已损坏：" + os::FromUtf8(package.string()));
        EXPECT_TRUE(outcome.error);
        // No prompt may appear, since the caller shows the outcome and the user would be told
        // twice. The text after the check is evaluated only when it fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(prompts_.Asked().empty()) << os::ToUtf8(prompts_.Texts().front());
        EXPECT_TRUE(to_.GetJsEvents().empty());
    }
}

TEST_F(ScriptEventPackageTest, AnImportTheDiskCannotHoldSaysWhyAndBringsNothing)
{
    const std::string id = kIdText + "/";
    // The disk holds 64 KiB. The first file is 128 KiB and stored unpacked, so the package is
    // already too large. The second is 256 KiB of one repeated letter, which compresses to a small
    // package and runs out of room only when it is unpacked.
    constexpr size_t kDiskBytes = 64 * 1024;
    struct Case {
        const char* what;
        tavrotest::ZipEntry file;
        bool readOnly;
        std::wstring cause;
    } cases[] = {
        // Stored as it is: the package itself does not fit.
        {"a package larger than the disk", {id + "scripts/a.js", std::string(2 * kDiskBytes, 'x'), false, {},
                                            ZIP_FL_ENC_UTF_8, true}, false, L"磁盘已满，无法导入文件："},
        {"contents larger than the disk", {id + "scripts/a.js", std::string(4 * kDiskBytes, 'x')}, false,
         L"磁盘已满，无法导入文件："},
        {"a read-only disk", {id + "scripts/a.js", "x"}, true, L"磁盘为只读，无法导入文件："},
    };
    // The small disk is mounted on this folder, so it has to exist first.
    fs::create_directories(data_->Path() / "$Tmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path package = Package(kId, {{id + "info.b", InfoBytes(kId)}, c.file});
        // Declared inside the loop, so each row gets a fresh disk. The package was built in the
        // test's own folder before, and does not take up any of its room.
        tavrotest::SmallDisk disk(data_->Path() / "$Tmp", kDiskBytes);
        REQUIRE_MOUNTED(disk);
        if (c.readOnly)
            ASSERT_TRUE(disk.MakeReadOnly());
        const auto outcome = CScriptEventPackage::Import(to_, os::FromUtf8(package.string()));
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.message, c.cause + os::FromUtf8(package.string()));
        EXPECT_TRUE(outcome.error);
        EXPECT_TRUE(to_.GetJsEvents().empty());
        EXPECT_EQ(tavrotest::ReadTree(dir_ / "to"), (Tree{{"HTML", "<dir>"}})) << "site and project untouched";
        // Checked while the disk is still mounted: working copies would lie on it, not in the
        // folder below.
        EXPECT_TRUE(fs::is_empty(disk.Path())) << "no stage is left";
    }
}

TEST_F(ScriptEventPackageTest, OnlyTheListedFilesOfCarriedKindsReachTheSite)
{
    const std::string id = kIdText + "/";
    // The archive is well formed and all its entries are inside the id folder, so the import
    // succeeds. The last three entries are left out: one is not listed by the event, and the other
    // two are neither listed nor of a kind a site file may have.
    const fs::path package = Package(kId, {{id + "info.b", InfoBytes(kId)},
                                           {id + "styles/a.css", "css"},
                                           {id + "scripts/a.js", "js"},
                                           {id + "images/a.png", "png"},
                                           {id + "scripts/unlisted.js", "unlisted"},
                                           {id + "App_Code/x.cs", "class X {}"},
                                           {id + "x.php", "<?php"}});
    const auto outcome = CScriptEventPackage::Import(to_, os::FromUtf8(package.string()));
    EXPECT_TRUE(outcome.done) << os::ToUtf8(outcome.message);
    // The comparison is exact, so a folder such as App_Code would fail the test even if it were
    // empty.
    EXPECT_EQ(tavrotest::ReadTree(dir_ / "to" / "HTML"),
              (Tree{{"images", "<dir>"}, {"images/a.png", "png"}, {"scripts", "<dir>"}, {"scripts/a.js", "js"},
                    {"styles", "<dir>"}, {"styles/a.css", "css"}}));
    EXPECT_EQ(to_.GetJsEvents().count(kId), 1u);
}

// A listed file the user already has with other content is replaced only
// after a yes to a question that lists it; identical files are not asked
// about, and a no leaves the site, the library and the project as they were.
TEST_F(ScriptEventPackageTest, ListedFilesOfOtherContentAreReplacedOnlyAfterAYes)
{
    ASSERT_TRUE(CScriptEventPackage::Export(from_, MenuEvent()).done);
    const std::wstring package = os::FromUtf8((ExportFolder() / (kIdText + ".exjqel")).string());
    const fs::path site = dir_ / "to" / "HTML";
    struct Case {
        const char* what;
        Tree site;
        // The first two rows answer no although they expect an import. If a question were asked
        // after all, the answer would stop the import and the row would fail.
        os::PromptAnswer answer;
        // The files the question lists, in the event's order; empty: not asked.
        std::wstring listed;
        bool imported;
    } cases[] = {
        {"no such files yet", {}, os::PromptAnswer::No, L"", true},
        {"the same bytes already there", {{"scripts/a.js", "bytes of scripts/a.js"}}, os::PromptAnswer::No, L"", true},
        {"the user's own script, no", {{"scripts/a.js", "user();"}, {"styles/a.css", "bytes of styles/a.css"}},
         os::PromptAnswer::No, L"scripts/a.js", false},
        {"the user's own script and style, yes", {{"scripts/a.js", "user();"}, {"styles/a.css", "p{}"}},
         os::PromptAnswer::Yes, L"styles/a.css\nscripts/a.js", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one project, so the site and the imported event are reset before each.
        // Otherwise a row would find the files of the one before.
        fs::remove_all(site);
        fs::create_directories(site);
        to_.RemoveJsEvent(kId);
        for (const auto& [file, bytes] : c.site) {
            fs::create_directories((site / file).parent_path());
            tavrotest::WriteFileBytes(site / file, bytes);
        }
        // Taken after the row's own files are written, since this is the state a no has to leave.
        const Tree before = tavrotest::ReadTree(site);
        // A set of prompts for this row alone, with its answer and its own list of texts, so the
        // count below starts at zero.
        tavrotest::ScriptedPrompts prompts(c.answer);
        const auto outcome = CScriptEventPackage::Import(to_, package);
        EXPECT_EQ(outcome.done, c.imported);
        // One question covers all differing files. In the third row the style sheet has the same
        // bytes and is not listed; in the fourth both differ and appear with the style sheet
        // first, as in the event.
        ASSERT_EQ(prompts.Texts().size(), c.listed.empty() ? 0u : 1u);
        if (!c.listed.empty())
            EXPECT_EQ(prompts.Texts()[0], L"导入将替换网站中以下内容不同的文件：\n" + c.listed + L"\n是否替换？");
        EXPECT_EQ(to_.GetJsEvents().count(kId), c.imported ? 1u : 0u);
        if (c.imported) {
            EXPECT_EQ(tavrotest::ReadTree(site), tavrotest::ReadTree(dir_ / "from" / "HTML"));
        } else {
            // A no is the user's own decision, so there is no message to show.
            EXPECT_EQ(outcome.message, L"");
            EXPECT_EQ(tavrotest::ReadTree(site), before);
        }
    }
}

// A listed file that cannot be copied (a folder stands at its place) stops
// the import, and what was copied before it goes again.
TEST_F(ScriptEventPackageTest, AFailedCopyTakesBackTheFilesCopiedBeforeIt)
{
    ASSERT_TRUE(CScriptEventPackage::Export(from_, MenuEvent()).done);
    const std::wstring package = os::FromUtf8((ExportFolder() / (kIdText + ".exjqel")).string());
    const fs::path site = dir_ / "to" / "HTML";
    // A folder with the name of the script makes its copy fail. The style sheet is copied before
    // the scripts, so there is already something to take back.
    fs::create_directories(site / "scripts" / "a.js");
    const Tree before = tavrotest::ReadTree(site);
    // Answers yes, so that a question about replacing files cannot be what stops the import.
    tavrotest::ScriptedPrompts prompts(os::PromptAnswer::Yes);
    const auto outcome = CScriptEventPackage::Import(to_, package);
    EXPECT_FALSE(outcome.done);
    // Searching backwards from position 0 tests whether the message starts with this text. The
    // path after it is left open.
    EXPECT_EQ(outcome.message.rfind(L"无法复制文件到：", 0), 0u) << os::ToUtf8(outcome.message);
    EXPECT_TRUE(to_.GetJsEvents().empty());
    EXPECT_EQ(tavrotest::ReadTree(site), before) << "the style sheet copied first and its folder are gone";
}

// The project's folder on a file system of its own that is made read-only
// while its site folder, a second file system below it, stays writable: the
// project file really cannot be saved, and the site files can be copied.
// The mounts live in a mount namespace of this test's thread alone.
class ReadOnlyProjectFolder {
public:
    explicit ReadOnlyProjectFolder(const fs::path& folder) : folder_(folder) {}
    ~ReadOnlyProjectFolder()
    {
        // The site is unmounted first because it lies below the project folder. Results are
        // ignored, so this also works after MountWritable has stopped halfway, and MNT_DETACH lets
        // go of a mount that is still in use.
        for (const fs::path& mounted : {folder_ / "HTML", folder_})
            umount2(mounted.c_str(), MNT_DETACH);
    }
    // Empty when it is mounted; else why it cannot be.
    std::string MountWritable()
    {
        // Gives the thread its own set of mounts. It needs privileges, so failure is returned as a
        // reason to skip the test and not as an error.
        if (unshare(CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        // Marks all mounts private before adding any. Where mounts are shared, a new one would
        // otherwise spread back to the rest of the system in spite of the separate namespace.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=4m") != 0)
            return std::string("no tmpfs: ") + std::strerror(errno);
        // The new file system hides the HTML folder made by the fixture, so the folder has to be
        // created again inside it.
        fs::create_directories(folder_ / "HTML");
        if (mount("tmpfs", (folder_ / "HTML").c_str(), "tmpfs", 0, "size=4m") != 0)
            return std::string("no tmpfs: ") + std::strerror(errno);
        return {};
    }
    // Remounting changes only the project folder's file system and keeps its contents. The site
    // below is a mount of its own and stays writable. It fails while a file there is open for
    // writing.
    bool MakeReadOnly() { return mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    fs::path folder_;
};

TEST_F(ScriptEventPackageTest, AnImportTheProjectFileCannotKeepLeavesTheLibraryAndTheSiteAsTheyWere)
{
    ASSERT_TRUE(CScriptEventPackage::Export(from_, MenuEvent()).done);
    const std::wstring package = os::FromUtf8((ExportFolder() / (kIdText + ".exjqel")).string());
    const fs::path project = dir_ / "to";
    // A local object, so it unmounts at the end of the test body, before the fixture removes its
    // temporary folder.
    ReadOnlyProjectFolder readOnly(project);
    if (const std::string why = readOnly.MountWritable(); !why.empty())
        GTEST_SKIP() << "a read-only project folder needs mounts (root): " << why;
    // A library event already kept, and the user's own script, which the
    // import replaces after asking.
    ScriptEventRecord kept = MenuEvent();
    // Another id than the package's, so the import has to keep this event beside the new one and
    // must not lose it when it goes back.
    kept.identifier = L"fedcba9876543210fedcba9876543210";
    to_.SetJsEvent(kept);
    // A file the package does not know, which has to survive both the copying and the taking back.
    tavrotest::WriteFileBytes(project / "HTML" / "user.css", "user");
    fs::create_directories(project / "HTML" / "scripts");
    // Differs from the packaged script, so the import overwrites it after the yes and then has to
    // restore these bytes.
    tavrotest::WriteFileBytes(project / "HTML" / "scripts" / "a.js", "user();");
    // Saved while the folder is still writable. This gives a project file to compare with, and
    // shows that saving works until the remount.
    ASSERT_TRUE(to_.Save());
    // Comes after all preparation in the project folder, since nothing can be written there from
    // now on.
    ASSERT_TRUE(readOnly.MakeReadOnly()) << std::strerror(errno);
    const Tree siteBefore = tavrotest::ReadTree(project / "HTML");
    const std::string fileBefore = tavrotest::ReadFileBytes(project / "site.tpro");
    const auto eventsBefore = to_.GetJsEvents();

    // With a yes the import gets past the question and copies the files, so that it fails only on
    // saving the project.
    tavrotest::ScriptedPrompts prompts(os::PromptAnswer::Yes);
    const auto outcome = CScriptEventPackage::Import(to_, package);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, L"无法保存项目文件，JavaScript事件没有导入！");
    EXPECT_EQ(to_.GetJsEvents().size(), eventsBefore.size());
    // The new event must be gone from the model in memory too. If it stayed, a later successful
    // save would write an event whose files were taken back.
    EXPECT_EQ(to_.GetJsEvents().count(kId), 0u);
    EXPECT_EQ(to_.GetJsEvents().count(kept.identifier), 1u);
    EXPECT_EQ(tavrotest::ReadTree(project / "HTML"), siteBefore) << "the replaced script back, the new files gone";
    EXPECT_EQ(tavrotest::ReadFileBytes(project / "site.tpro"), fileBefore);
}

}
