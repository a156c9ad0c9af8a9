/*
 * Packs and unpacks real archives in a scratch folder and compares the resulting file trees,
 * contents included. The fixture lays out three neighbours there: the archive, the destination and
 * an outside folder with one known file that must stay as it is. The tests cover a full round
 * trip, name encodings, archives that must be refused, links already waiting in the destination,
 * and a failure halfway through. Archives that a writer would not readily produce are written in a
 * normal form first and then patched byte by byte. A result of 1 means success and 0 failure.
 */
#include "packwell/CZipUtils.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "platform/os/CodePage.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

namespace fs = std::filesystem;

namespace zip_utils_test {

using Entry = tavrotest::ZipEntry;
using tavrotest::EntryCount;
using tavrotest::PatchDeclaredSizes;
using tavrotest::ReadTree;
using tavrotest::WriteArchive;
using tavrotest::WriteManyEmptyEntries;

// Four bytes of a counter per step: 20 MB that deflate cannot squeeze to
// nothing, made quickly.
std::string LargeContent(std::size_t size)
{
    std::string data(size, '\0');
    // Each step writes bits 24 to 31 of the product. The first three bytes are 0x00, 0x9E and
    // 0x3C, so neighbours differ widely and there are no long runs to compress.
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 2654435761u) >> 24);
    return data;
}

int Pack(const fs::path& source, const fs::path& archive)
{
    std::wstring from = os::FromUtf8(source.string());
    std::wstring to = os::FromUtf8(archive.string());
    // The object comes from GetZip and has to go back through Delete. Unpack needs its own limits
    // and uses a local object instead.
    CZipUtils* zip = CZipUtils::GetZip();
    const int result = zip->Zip_PackFiles(from, to, "");
    CZipUtils::Delete(zip);
    return result;
}

int Unpack(const fs::path& archive, const fs::path& destination, CZipUtils::Limits limits = {})
{
    std::wstring from = os::FromUtf8(archive.string());
    std::wstring to = os::FromUtf8(destination.string());
    return CZipUtils(limits).Zip_UnPackFiles(from, to, "");
}

mode_t ModeOf(const fs::path& path)
{
    struct stat info;
    // The mask drops the file type bits and keeps the permissions. A missing file gives 0, which
    // cannot pass for 0644.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Replaces bytes of the written archive, names included, keeping its length.
void PatchBytes(const fs::path& path, const std::string& from, const std::string& to)
{
    std::string bytes = tavrotest::ReadFileBytes(path);
    // A zip file holds each name twice, in the entry's own header and in the central directory, so
    // all matches are replaced. Both strings must have the same length, or the offsets stored in
    // the archive would no longer fit.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
        bytes.replace(at, from.size(), to);
    tavrotest::WriteFileBytes(path, bytes);
}

class ZipUtilsTest : public ::testing::Test {
protected:
    fs::path Archive() const { return root_ / "archive.zip"; }
    fs::path Destination() const { return root_ / "dest"; }
    fs::path Outside() const { return root_ / "outside"; }

    void SetUp() override
    {
        fs::create_directories(Outside());
        tavrotest::WriteFileBytes(Outside() / "keep.txt", "outside");
    }

    // Nothing but the archive, the destination and the untouched outside
    // folder may be in the scratch folder.
    void ExpectNothingOutside(const char* name)
    {
        std::map<std::string, std::string> tree = ReadTree(root_.Path());
        for (auto it = tree.begin(); it != tree.end();) {
            // The slash in "dest/" matters: a neighbour called dest2 stays in the tree and fails
            // the comparison, as would a temporary folder left beside the destination.
            if (it->first == "archive.zip" || it->first == "dest" || it->first.rfind("dest/", 0) == 0)
                it = tree.erase(it);
            else
                ++it;
        }
        // The content is compared as well as the name, so a write that reached keep.txt through a
        // link is noticed.
        const std::map<std::string, std::string> expected{{"outside", "<dir>"}, {"outside/keep.txt", "outside"}};
        EXPECT_EQ(tree, expected) << name;
    }

    tavrotest::TempDir root_;
};

TEST_F(ZipUtilsTest, PackedFolderUnpacksAsOneTopLevelFolderWithItsWholeTree)
{
    const fs::path source = root_ / "站点";
    fs::create_directories(source / "css");
    fs::create_directories(source / "空文件夹");
    fs::create_directories(source / "a" / "b" / "empty");
    tavrotest::WriteFileBytes(source / "首页.html", "<p>你好</p>");
    tavrotest::WriteFileBytes(source / "css" / "样式.css", "p { color: red; }");
    tavrotest::WriteFileBytes(source / "a" / "b" / "big.bin", LargeContent(20 << 20));
    tavrotest::WriteFileBytes(source / "a" / "zero.txt", "");
    fs::create_symlink(Outside() / "keep.txt", source / "link.txt");
    std::map<std::string, std::string> expected = ReadTree(source);
    // The link is neither packed nor followed, so it is taken out of the expected tree.
    expected.erase("link.txt");

    ASSERT_EQ(Pack(source, Archive()), 1);
    ASSERT_EQ(Unpack(Archive(), Destination()), 1);
    // The archive holds the source folder itself, not just what is in it: css becomes 站点/css below
    // the destination.
    std::map<std::string, std::string> underTop{{"站点", "<dir>"}};
    for (const auto& [name, content] : expected)
        underTop["站点/" + name] = content;
    EXPECT_EQ(ReadTree(Destination()), underTop);
    EXPECT_EQ(ModeOf(Destination() / "站点" / "首页.html"), 0644u);

    // Unpacking again replaces changed files and keeps the others.
    tavrotest::WriteFileBytes(Destination() / "站点" / "首页.html", "changed");
    tavrotest::WriteFileBytes(Destination() / "站点" / "mine.txt", "mine");
    // The content of this file stays the same and only its mode changes, so the 0644 checked below
    // shows that unpacking sets the mode again.
    chmod((Destination() / "站点" / "css" / "样式.css").c_str(), 0600);
    ASSERT_EQ(Unpack(Archive(), Destination()), 1);
    EXPECT_EQ(tavrotest::ReadFileBytes(Destination() / "站点" / "首页.html"), "<p>你好</p>");
    EXPECT_EQ(tavrotest::ReadFileBytes(Destination() / "站点" / "mine.txt"), "mine");
    EXPECT_EQ(ModeOf(Destination() / "站点" / "css" / "样式.css"), 0644u);
}

TEST_F(ZipUtilsTest, PackingAMissingFolderFailsAndKeepsTheOldArchive)
{
    // This text serves twice: Pack must leave it alone when the source is missing, and Unpack must
    // then refuse it because it is no zip archive.
    tavrotest::WriteFileBytes(Archive(), "old archive");
    EXPECT_EQ(Pack(root_ / "missing", Archive()), 0);
    EXPECT_EQ(tavrotest::ReadFileBytes(Archive()), "old archive");
    EXPECT_EQ(Unpack(Archive(), Destination()), 0) << "not a zip archive";
    EXPECT_EQ(Unpack(root_ / "missing.zip", Destination()), 0);
}

TEST_F(ZipUtilsTest, NamesDecodeAsUtf8WhenMarkedAndAsGbkOtherwise)
{
    const std::string gbkName = os::ToAnsi(L"旧包/中文名.txt");
    // The first entry has its name marked as UTF-8. The CP437 flag has the GBK bytes of the second
    // written without that mark, which is what sends the reader to GBK.
    WriteArchive(Archive(), {{"新包/名字.txt", "utf8"}, {gbkName, "gbk", false, std::nullopt, ZIP_FL_ENC_CP437}});
    ASSERT_EQ(Unpack(Archive(), Destination()), 1);
    EXPECT_EQ(tavrotest::ReadFileBytes(Destination() / "新包" / "名字.txt"), "utf8");
    EXPECT_EQ(tavrotest::ReadFileBytes(Destination() / "旧包" / "中文名.txt"), "gbk");
}

TEST_F(ZipUtilsTest, HostileArchivesAreRefusedWithNothingWrittenOutside)
{
    const std::string absolute = (Outside() / "absolute.txt").string();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        CZipUtils::Limits limits;
    };
    // Returns a function instead of writing at once, because all cases share one archive path and
    // each must be written just before its turn. The entries are captured by value since they are
    // used long after this call has ended.
    const auto archiveOf = [this](std::vector<Entry> entries) {
        return [this, entries] { WriteArchive(Archive(), entries); };
    };
    const std::vector<Case> cases{
        {"zip-slip", archiveOf({{"site/ok.txt", "ok"}, {"../outside/evil.txt", "evil"}}), {}},
        {"zip-slip inside", archiveOf({{"site/../../outside/evil.txt", "evil"}}), {}},
        {"absolute", archiveOf({{absolute, "evil"}}), {}},
        {"drive letter", archiveOf({{"C:/evil.txt", "evil"}}), {}},
        {"backslashes", archiveOf({{"site\\..\\..\\outside\\evil.txt", "evil"}}), {}},
        {"empty component", archiveOf({{"site//evil.txt", "evil"}}), {}},
        {"dot component", archiveOf({{"site/./evil.txt", "evil"}}), {}},
        {"control character", [this] {
             // The tilde holds the place of the control character: "evil~" and "evil\x01" are both
             // five bytes long. The content is plain "evil", so only the names are patched.
             WriteArchive(Archive(), {{"site/evil~.txt", "evil"}});
             PatchBytes(Archive(), "evil~", "evil\x01");
         }, {}},
        {"symlink entry", archiveOf({{"site/link", Outside().string(), false, S_IFLNK | 0777u},
                                     {"site/link/evil.txt", "evil"}}), {}},
        {"device entry", archiveOf({{"site/dev", "", false, S_IFCHR | 0644u}}), {}},
        {"too many entries", [this] {
             WriteManyEmptyEntries(Archive(), 100'000);
             // Makes sure the archive really has that many entries, so that the refusal is not due
             // to a broken file. Inside a lambda ASSERT leaves only the lambda, and the loop goes
             // on.
             ASSERT_EQ(EntryCount(Archive()), 100'000);
         }, {}},
        {"declared size above the limit", archiveOf({{"site/zeros.bin", std::string(8 << 20, '\0')}}),
         {50'000, 4 << 20}},
        {"one name twice", [this] {
             // Written under two different names and then patched into one, with the two contents
             // left different.
             WriteArchive(Archive(), {{"site/a.txt", "first"}, {"site/b.txt", "second"}});
             PatchBytes(Archive(), "site/b.txt", "site/a.txt");
         }, {}},
        {"names that differ only in case", archiveOf({{"site/Index.html", "1"}, {"site/index.HTML", "2"}}), {}},
        {"a file where a folder is needed", archiveOf({{"site/css", "file"}, {"site/CSS/a.css", "rule"}}), {}},
        {"bomb with lying sizes", [this] {
             // The entry claims 1000 bytes but unpacks to 16 MiB. The claim alone gives no cause
             // for refusal, so the real size has to be noticed while the data is read.
             WriteArchive(Archive(), {{"site/zeros.bin", std::string(16 << 20, '\0')}});
             PatchDeclaredSizes(Archive(), 1000);
         }, {}},
    };
    for (const Case& c : cases) {
        // Files left by an earlier case would be counted against this one.
        fs::remove_all(Destination());
        c.prepare();
        EXPECT_EQ(Unpack(Archive(), Destination(), c.limits), 0) << c.name;
        std::map<std::string, std::string> written = ReadTree(Destination());
        // A refused archive may leave folders behind here, but no files.
        std::erase_if(written, [](const auto& item) { return item.second == "<dir>"; });
        // The message is built only when the check fails, so begin() is never read on an empty
        // map.
        EXPECT_TRUE(written.empty()) << c.name << ": " << written.begin()->first;
        ExpectNothingOutside(c.name);
    }
}

TEST_F(ZipUtilsTest, AnArchiveForACaseSensitiveServerKeepsBothSpellingsButNotOneNameTwice)
{
    CZipUtils::Limits keepCase;
    // With folding on, this same kind of pair is refused in the test above. Keeping both files
    // also needs a scratch folder on a case-sensitive file system.
    keepCase.foldLetterCase = false;
    WriteArchive(Archive(), {{"site/page.php", "lower"}, {"site/Page.php", "upper"}});
    ASSERT_EQ(Unpack(Archive(), Destination(), keepCase), 1);
    EXPECT_EQ(tavrotest::ReadFileBytes(Destination() / "site" / "page.php"), "lower");
    EXPECT_EQ(tavrotest::ReadFileBytes(Destination() / "site" / "Page.php"), "upper");

    fs::remove_all(Destination());
    WriteArchive(Archive(), {{"site/a.txt", "first"}, {"site/b.txt", "second"}});
    PatchBytes(Archive(), "site/b.txt", "site/a.txt");
    // Turning folding off lifts only the rule about case; two entries with exactly the same name
    // are still refused, and not even the site folder is made.
    EXPECT_EQ(Unpack(Archive(), Destination(), keepCase), 0);
    EXPECT_FALSE(fs::exists(Destination() / "site"));
}

TEST_F(ZipUtilsTest, LinksAlreadyInTheDestinationAreNeverFollowed)
{
    // Both entries are needed: keep.txt would land on the outside file through either of the first
    // two links, and the folder entry meets the third link at site/sub.
    WriteArchive(Archive(), {{"site/keep.txt", "evil"}, {"site/sub/", "", true}});
    struct Case {
        const char* name;
        fs::path link;
        fs::path target;
    };
    for (const Case& c : {Case{"folder link", Destination() / "site", Outside()},
                          Case{"file link", Destination() / "site" / "keep.txt", Outside() / "keep.txt"},
                          Case{"folder link deeper", Destination() / "site" / "sub", Outside()}}) {
        // remove_all deletes a link and not its target, so the outside folder survives from one
        // case to the next.
        fs::remove_all(Destination());
        // Only the parent is made, since the link itself must take the last place in the path.
        fs::create_directories(c.link.parent_path());
        fs::create_symlink(c.target, c.link);
        EXPECT_EQ(Unpack(Archive(), Destination()), 0) << c.name;
        ExpectNothingOutside(c.name);
    }
}

TEST_F(ZipUtilsTest, AnArchiveWithACorruptSecondEntryLeavesTheDestinationExactlyAsItWas)
{
    const std::string second = "the second entry, stored as it is";
    // The second entry is stored uncompressed, so its text stands in the archive as it is and
    // PatchBytes can find it.
    WriteArchive(Archive(), {{"site/a.txt", "new first"},
                             {"site/b.txt", second, false, std::nullopt, ZIP_FL_ENC_UTF_8, true},
                             {"site/c.txt", "third"}});
    std::string corrupt = second;
    // One letter changes, "second" to "sXcond", and the length stays. The entry's checksum no
    // longer matches, while the entries before and after it are sound.
    corrupt[5] = 'X';
    PatchBytes(Archive(), second, corrupt);

    fs::create_directories(Destination() / "site");
    tavrotest::WriteFileBytes(Destination() / "site" / "a.txt", "old first");
    tavrotest::WriteFileBytes(Destination() / "mine.txt", "mine");
    // a.txt exists with older content, and the sound first entry would replace it. The tree can
    // only stay equal if nothing is put in place before every entry has been read.
    const std::map<std::string, std::string> before = ReadTree(Destination());
    EXPECT_EQ(Unpack(Archive(), Destination()), 0);
    EXPECT_EQ(ReadTree(Destination()), before);
    ExpectNothingOutside("corrupt second entry");

    // A destination that did not exist is not made.
    fs::remove_all(Destination());
    EXPECT_EQ(Unpack(Archive(), Destination()), 0);
    EXPECT_FALSE(fs::exists(Destination()));
    ExpectNothingOutside("corrupt second entry, no destination");
}

}
