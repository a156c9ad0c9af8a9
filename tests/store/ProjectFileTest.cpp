/*
 * Saves project models to site.snx in a temporary folder, opens them again and compares either the
 * models or the raw bytes. A typical test places a model, fills it, writes it and reads it into a
 * new one through Reopen. Templates and plug-ins are kept only if their files are on disk, so the
 * helpers create those before the project is written. Password protection and installed plug-ins
 * live in the shared test data folder, outside the temporary one. Golden comparisons first replace
 * whatever changes from run to run.
 */
#include <gtest/gtest.h>

#include "model/Helpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/ProtectedText.h"
#include "platform/os/WinPath.h"
#include "store/CPageLoader.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStoreServices.h"
#include "store/PluginList.h"
#include "support/GoldenBytes.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDataFolder.h"

namespace project_file_test {

class ProjectFileTest : public ::testing::Test {
protected:
    // The result is dropped. The call is made so that the data folder is in place before a test
    // touches the password key or the plug-in list.
    void SetUp() override { tavrotest::TestDataFolder(); }
    void TearDown() override { StoreServices().SetCurrentProject(nullptr); }

    std::wstring Folder() const { return os::FromUtf8(dir_.Path().string()); }

    // Reopen and FileBytes build the same site.snx path on their own, so a change of the file name
    // has to be made in all three.
    void Place(CProjectModel& model) const
    {
        model.name = L"site";
        model.projectFileName = L"site.snx";
        model.folder = Folder();
        model.projectFilePath = Folder() + L"\\site.snx";
    }

    // A template page file with its thumbnail, as the project lists it.
    void AddTemplatePage(CProjectModel& model, const std::wstring& key)
    {
        // The steps depend on each other: the page file and its thumbnail must exist before
        // LoadTemplatePage reads them, and the record must be loaded before SetTemplate takes
        // ownership of it.
        CPageData page;
        page.name = L"box.tqel";
        page.pageType = PageType::Template;
        page.guid = L"11112222333344445555666677778888";
        page.filePath = Folder() + L"\\BIN\\" + key;
        // Made for keys with a subfolder such as sub\box.tqel.
        std::filesystem::create_directories(dir_ / "BIN/sub");
        ASSERT_TRUE(CProjectSerializer().CreatePageFile(page));
        gfx::Bitmap thumbnail(4, 4);
        // The thumbnail lies beside the page under the same base name: box.tqel goes with
        // BIN/box.png.
        std::filesystem::path png = os::ResolveWinPath(GetPluginPngPath(Folder(), key));
        ASSERT_TRUE(gfx::ImageFile::Save(thumbnail, png, "image/png"));
        auto record = std::make_unique<CTemplateRecord>();
        record->name = L"box";
        record->key = key;
        ASSERT_TRUE(CPageLoader().LoadTemplatePage(*record, model));
        model.SetTemplate(key, std::move(record));
    }

    // Reads into a new model that knows nothing but its file path, so every value a test finds
    // there came from the file or from the loader's defaults. A failed read is recorded as a test
    // failure, but the model is returned all the same.
    std::unique_ptr<CProjectModel> Reopen()
    {
        auto model = std::make_unique<CProjectModel>();
        model->projectFilePath = Folder() + L"\\site.snx";
        EXPECT_TRUE(CProjectLoader().ReadProject(*model, Folder()));
        return model;
    }

    std::string FileBytes() const { return tavrotest::ReadFileBytes(dir_ / "site.snx"); }

    // An installed component: its entry in the plug-in list, its page and
    // its thumbnail under the data folder.
    static void InstallPlugin(const std::wstring& key)
    {
        PluginEntry entry;
        entry.key = key;
        entry.fileName = key + L".tqel";
        // For alpha this gives plugins\alpha\alpha.tqel, and the thumbnail below is saved next to
        // it.
        entry.path = L"plugins\\" + key + L"\\" + entry.fileName;
        CPageData page;
        page.name = entry.fileName;
        page.pageType = PageType::Template;
        page.filePath = StoreServices().GetDataPath(entry.path);
        ASSERT_TRUE(CProjectSerializer().CreatePageFile(page));
        std::filesystem::path png = os::ResolveWinPath(StoreServices().GetDataPath(L"plugins\\" + key + L"\\" + key + L".png"));
        ASSERT_TRUE(gfx::ImageFile::Save(gfx::Bitmap(4, 4), png, "image/png"));
        // The list and the data folder outlive the fixture. A test that installs plug-ins has to
        // clear both itself.
        ThePluginList()[key] = entry;
    }

    static std::unique_ptr<CTemplateRecord> PluginRecord(const std::wstring& text)
    {
        auto record = std::make_unique<CTemplateRecord>();
        record->text = text;
        return record;
    }

    tavrotest::TempDir dir_;
};

// Builds a table whose values follow from its name and the field index, so that a mixed-up field
// shows in a comparison. Field 11, for example, is named f11 and has type 1 (11 % 10) and length
// 11.
CDataTableInfo Table(const std::wstring& name, int fields)
{
    CDataTableInfo table;
    table.name = name;
    table.guid = L"G" + name;
    table.alias = L"别名" + name;
    table.adminFields = L"f0|f1";
    table.category = 1;
    table.users = {L"pkg"};
    for (int j = 0; j < fields; ++j) {
        CDataFieldInfo field;
        field.name = L"f" + std::to_wstring(j);
        field.type = j % 10;
        field.length = j;
        field.pattern = L"^\\d+$";
        table.fields.push_back(field);
    }
    return table;
}

// Compares two models value by value where the types allow it. Public fonts, public styles, data
// lists and events are compared by count alone, so a change inside one of them is not noticed
// here; the byte comparison in the calling test covers what is written for them.
void ExpectSameProject(const CProjectModel& a, const CProjectModel& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.charset, b.charset);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.folder, b.folder);
    EXPECT_EQ(a.connection, b.connection);
    EXPECT_EQ(a.referencedFiles, b.referencedFiles);
    EXPECT_EQ(a.detailPages, b.detailPages);
    EXPECT_EQ(a.lastOpenPages, b.lastOpenPages);
    EXPECT_EQ(a.lastActivePage, b.lastActivePage);
    EXPECT_EQ(a.virtualPath, b.virtualPath);
    EXPECT_EQ(a.GetTables(), b.GetTables());
    EXPECT_EQ(a.GetImages().size(), b.GetImages().size());
    for (const auto& [id, image] : a.GetImages()) {
        // at() throws if the id is absent, so equal counts with different ids still fail.
        const CImageAttr& other = b.GetImages().at(id);
        EXPECT_EQ(image.name, other.name);
        EXPECT_EQ(image.path, other.path);
        EXPECT_EQ(image.type, other.type);
        EXPECT_EQ(image.flag, other.flag);
        EXPECT_EQ(image.width, other.width);
    }
    EXPECT_EQ(a.GetPublicFonts().size(), b.GetPublicFonts().size());
    EXPECT_EQ(a.GetPublicStyles().size(), b.GetPublicStyles().size());
    EXPECT_EQ(a.defaultFont.family, b.defaultFont.family);
    EXPECT_EQ(a.defaultFont.size, b.defaultFont.size);
    EXPECT_EQ(a.bodyStyle != nullptr, b.bodyStyle != nullptr);
    EXPECT_EQ(a.GetTemplateCount(), b.GetTemplateCount());
    for (const auto& [key, record] : a.GetTemplates()) {
        const CTemplateRecord* other = b.FindTemplate(key);
        // Stops before the null pointer is used. The assertion leaves only this helper; the
        // calling test goes on.
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(record->name, other->name);
    }
    EXPECT_EQ(a.dataLists.size(), b.dataLists.size());
    EXPECT_EQ(a.jsEvents.size(), b.jsEvents.size());
    EXPECT_EQ(a.serverEvents.size(), b.serverEvents.size());
}

TEST_F(ProjectFileTest, AFullProjectRoundTripsAndSavesToTheSameBytes)
{
    // Gives nearly every part of the model a value that differs from its default, since a field
    // left at its default would look the same whether it was stored or lost.
    CProjectModel model;
    Place(model);
    model.title = L"站点";
    model.kind = 2;
    model.referencedFiles = {L"/scripts/jquery.min.js", L"/css/a.css"};
    model.connection = {L"localhost", L"root", L"s3cret!", L"db"};
    model.detailPages = {L"BIN\\news.qel"};
    model.lastOpenPages = {L"BIN\\index.qel", L"BIN\\news.qel"};
    model.lastActivePage = L"BIN\\news.qel";
    model.virtualPath = L"/site";
    model.defaultFont.size = 12;
    model.defaultFont.family = L"宋体";
    model.bodyStyle = std::make_unique<CStyleTable>();
    model.GetTables()[L"news"] = Table(L"news", 3);
    model.GetTables()[L"users"] = Table(L"users", 12);
    CImageAttr image;
    image.name = L"logo";
    image.path = L"/images/logo.png";
    image.type = 3;
    image.flag = true;
    image.width = 120;
    model.GetImages()[L"IMG1"] = image;
    model.GetPublicFonts()[1].size = 14;
    model.GetPublicStyles()[2].family = L"Arial";
    model.dataLists[L"list1"].guid = L"list1";
    ScriptEventRecord jsEvent;
    jsEvent.identifier = L"JS1";
    jsEvent.name = L"onclick";
    model.jsEvents[L"JS1"] = jsEvent;
    model.serverEvents[L"save"].identifier = L"save";
    // Uses a key with a subfolder, so the backslash in the key goes through the round trip as
    // well.
    AddTemplatePage(model, L"sub\\box.tqel");

    ASSERT_TRUE(CProjectSerializer().WriteProject(model));
    std::string firstBytes = FileBytes();
    // Searches the raw bytes, because the reopened model would show the password in the clear
    // either way.
    EXPECT_EQ(firstBytes.find("s3cret!"), std::string::npos);

    std::unique_ptr<CProjectModel> reopened = Reopen();
    ExpectSameProject(model, *reopened);
    ASSERT_TRUE(CProjectSerializer().WriteProject(*reopened));
    // Equal bytes also show that the protected password text was written back as it had been read:
    // protecting the same password again would have taken a fresh nonce.
    EXPECT_EQ(FileBytes(), firstBytes);

    // A stored password takes a fresh nonce and the folder is a new one each
    // run; without them the bytes are fixed.
    reopened->connection.password.clear();
    reopened->keptPasswordText.clear();
    // Only folder changes. projectFilePath still points into the temporary folder, so the save
    // lands where FileBytes looks for it.
    reopened->folder = L"/srv/site";
    // The page data of each template holds a full path under the temporary folder, which has to
    // become a fixed one too.
    for (auto& [key, templ] : reopened->GetTemplates())
        templ->pageData->filePath = L"/srv/site/BIN/" + key;
    ASSERT_TRUE(CProjectSerializer().WriteProject(*reopened));
    EXPECT_TRUE(tavrotest::BytesMatchGolden("store", "full-project.xqel", FileBytes()));
}

TEST_F(ProjectFileTest, TwelveTablesOfTwelveFieldsKeepTheirOwnKeys)
{
    CProjectModel model;
    Place(model);
    // Twelve of each brings in two-digit indices. If a key were just the two indices joined, table
    // 1 with field 11 and table 11 with field 1 would both give tk111n, and one would overwrite
    // the other. Ten tables or fewer, with ten fields or fewer, could not show this.
    for (int i = 0; i < 12; ++i)
        model.GetTables()[L"t" + std::wstring(1, wchar_t(L'a' + i))] = Table(L"t" + std::wstring(1, wchar_t(L'a' + i)), 12);
    ASSERT_TRUE(CProjectSerializer().WriteProject(model));
    EXPECT_EQ(Reopen()->GetTables(), model.GetTables());
}

TEST_F(ProjectFileTest, SmallProjectsKeepTheOriginalTableKeys)
{
    CProjectModel model;
    Place(model);
    model.GetTables()[L"news"] = Table(L"news", 2);
    ASSERT_TRUE(CProjectSerializer().WriteProject(model));
    CRecordFile file(model.projectFilePath, true);
    CRecord record(file);
    // With one table the table key is tk0, and its second field, index 1, keeps its name under
    // tk01n. These short keys must stay as they are for small projects, and tkf must not appear.
    EXPECT_TRUE(record.FindField(L"tk0"));
    EXPECT_TRUE(record.FindField(L"tk01n"));
    EXPECT_FALSE(record.FindField(L"tkf"));
}

TEST_F(ProjectFileTest, InvalidTableAndFieldNamesAreNotLoaded)
{
    CProjectModel model;
    Place(model);
    // The serializer writes both bad names without complaint; the check happens on loading. A bad
    // table name drops the whole table, while a bad field name drops that field and leaves the
    // rest of its table. Here one table with one field remains, and a single prompt reports both.
    CDataTableInfo bad = Table(L"x; DROP TABLE y", 1);
    model.GetTables()[bad.name] = bad;
    CDataTableInfo badField = Table(L"good", 2);
    badField.fields[1].name = L"a`b";
    model.GetTables()[L"good"] = badField;
    ASSERT_TRUE(CProjectSerializer().WriteProject(model));
    tavrotest::ScriptedPrompts prompts;
    std::unique_ptr<CProjectModel> reopened = Reopen();
    EXPECT_EQ(reopened->GetTables().size(), 1u);
    EXPECT_EQ(reopened->GetTables().at(L"good").fields.size(), 1u);
    EXPECT_EQ(prompts.Asked().size(), 1u);
}

TEST_F(ProjectFileTest, StoredPasswordIsProtectedAndOldPlainValuesStillLoad)
{
    CProjectModel model;
    Place(model);
    model.connection.password = L"plainpass";
    ASSERT_TRUE(CProjectSerializer().WriteProject(model));
    {
        // Reads the raw dbp field, since the loader would already have turned it back into plain
        // text.
        CRecordFile file(model.projectFilePath, true);
        CRecord record(file);
        std::wstring stored;
        record.GetString(L"dbp", stored);
        EXPECT_NE(stored, L"plainpass");
        EXPECT_TRUE(os::IsProtectedText(stored));
    }
    std::unique_ptr<CProjectModel> cleared = Reopen();
    EXPECT_EQ(cleared->connection.password, L"plainpass");
    // A password the user clears stays cleared.
    cleared->connection.password.clear();
    ASSERT_TRUE(CProjectSerializer().WriteProject(*cleared));
    // An empty password must not be mistaken for one that could not be opened, or the earlier
    // stored text would come back here.
    EXPECT_EQ(Reopen()->connection.password, L"");

    // An old file with the password in the clear.
    {
        CRecordFile file(model.projectFilePath, false);
        CRecord record(file);
        // The value is written without protection. The loader takes it as it stands, and the next
        // save replaces it with protected text, which the search for oldplain in the bytes
        // confirms.
        record.SetString(L"n", L"site").SetString(L"dbp", L"oldplain");
        record.Commit();
        ASSERT_TRUE(file.Save());
    }
    std::unique_ptr<CProjectModel> old = Reopen();
    EXPECT_EQ(old->connection.password, L"oldplain");
    ASSERT_TRUE(CProjectSerializer().WriteProject(*old));
    EXPECT_EQ(FileBytes().find("oldplain"), std::string::npos);
}

TEST_F(ProjectFileTest, APasswordThatCannotBeOpenedIsNeverUsed)
{
    CProjectModel model;
    Place(model);
    model.connection.password = L"secret";
    ASSERT_TRUE(CProjectSerializer().WriteProject(model));
    // The project must be saved before this. Removing the key file and then protecting another
    // text creates a new key, and the password already in site.snx no longer opens with it.
    std::filesystem::remove(tavrotest::TestDataFolder() / "secret.key");
    std::wstring newKeyText;
    ASSERT_TRUE(os::ProtectText(L"other", newKeyText));  // another key now

    {
        tavrotest::ScriptedPrompts prompts(os::PromptAnswer::No);
        // Does not use Reopen, which expects the read to succeed. Answering No makes ReadProject
        // return false.
        auto refused = std::make_unique<CProjectModel>();
        refused->projectFilePath = model.projectFilePath;
        EXPECT_FALSE(CProjectLoader().ReadProject(*refused, Folder()));
        EXPECT_EQ(prompts.Asked().size(), 1u);
    }
    // Answering Yes opens the project with an empty password. The unreadable text stays with the
    // model, so a save without changes gives the same bytes.
    tavrotest::ScriptedPrompts prompts(os::PromptAnswer::Yes);
    std::unique_ptr<CProjectModel> opened = Reopen();
    EXPECT_EQ(opened->connection.password, L"");
    std::string before = FileBytes();
    ASSERT_TRUE(CProjectSerializer().WriteProject(*opened));
    EXPECT_EQ(FileBytes(), before);  // the unreadable text is kept, not lost
}

TEST_F(ProjectFileTest, ADamagedFileLoadsWhatItCanAndIsKeptBesideTheNewOne)
{
    CProjectModel model;
    Place(model);
    model.title = L"before damage";
    model.GetImages()[L"IMG1"].name = L"logo";
    ASSERT_TRUE(CProjectSerializer().WriteProject(model));
    std::string bytes = FileBytes();
    // Cuts the last ten bytes off. The title can still be read, and the loader reports the damage
    // with one prompt.
    bytes.resize(bytes.size() - 10);
    tavrotest::WriteFileBytes(dir_ / "site.snx", bytes);

    tavrotest::ScriptedPrompts prompts;
    std::unique_ptr<CProjectModel> damaged = Reopen();
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(damaged->title, L"before damage");
    // The first save after a damaged load puts the damaged bytes into site.snx.damaged before the
    // new file takes their place.
    ASSERT_TRUE(CProjectSerializer().WriteProject(*damaged));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "site.snx.damaged"), bytes);
    // By now site.snx is whole again. A second save must not copy it over the .damaged file, which
    // holds the only copy of the damaged bytes.
    damaged->title = L"second save";
    ASSERT_TRUE(CProjectSerializer().WriteProject(*damaged));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "site.snx.damaged"), bytes);
}

TEST_F(ProjectFileTest, TemplatesWithoutTheirFilesAreDropped)
{
    CProjectModel model;
    Place(model);
    AddTemplatePage(model, L"box.tqel");
    ASSERT_TRUE(CProjectSerializer().WriteProject(model));
    // The page file stays and only the thumbnail goes. A template needs both, so losing one is
    // enough to drop it.
    std::filesystem::remove(dir_ / "BIN/box.png");
    std::unique_ptr<CProjectModel> reopened = Reopen();
    EXPECT_EQ(reopened->GetTemplateCount(), 0);
}

TEST_F(ProjectFileTest, NoFileReadsNothing)
{
    auto model = std::make_unique<CProjectModel>();
    model->projectFilePath = Folder() + L"\\missing.snx";
    // A file that is not there gives false and leaves the name empty.
    EXPECT_FALSE(CProjectLoader().ReadProject(*model, Folder()));
    EXPECT_TRUE(model->name.empty());
}

TEST_F(ProjectFileTest, PluginReferencesRoundTripAndUnlistedOnesAreDropped)
{
    InstallPlugin(L"alpha");
    InstallPlugin(L"beta");
    CProjectModel model;
    Place(model);
    model.AddPlugin(L"alpha", PluginRecord(L"文本 a"));
    model.AddPlugin(L"beta", PluginRecord(L"b"));
    // This key was never installed, so the plug-in list has no entry for it. Three references go
    // in and two come back.
    model.AddPlugin(L"gone", PluginRecord(L"g"));
    ASSERT_TRUE(CProjectSerializer().WriteProject(model));
    std::unique_ptr<CProjectModel> reopened = Reopen();
    ASSERT_EQ(reopened->GetPlugins().size(), 2u);
    EXPECT_EQ(reopened->GetPlugins().at(L"alpha")->text, L"文本 a");
    EXPECT_EQ(reopened->GetPlugins().at(L"beta")->text, L"b");

    // The golden bytes contain the folder, so it gets a fixed value. projectFilePath is left alone
    // and the file is still written to the temporary folder.
    model.folder = L"/srv/site";
    ASSERT_TRUE(CProjectSerializer().WriteProject(model));
    EXPECT_TRUE(tavrotest::BytesMatchGolden("store", "plugin-refs.xqel", FileBytes()));
    // Undoes InstallPlugin for alpha and beta, as TearDown does not touch the plug-in list or the
    // data folder.
    ThePluginList().clear();
    std::filesystem::remove_all(tavrotest::TestDataFolder() / "plugins" / "alpha");
    std::filesystem::remove_all(tavrotest::TestDataFolder() / "plugins" / "beta");
}

}
