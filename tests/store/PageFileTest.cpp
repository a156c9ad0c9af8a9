/*
 * Saves and loads whole page files: a header record, then the element list, the page rows and the
 * guides. The header carries the counts for the parts behind it, so a reader must take the header
 * first and pass each count on in the same order. PageImage holds one page's parts, and the
 * fixture's Write and Read move it to and from disk. Other tests build a header record by hand,
 * create a new page through CreatePageFile, or load damaged copies of a good file.
 */
#include "RecordBytesBuilder.h"
#include "ScratchFolderTest.h"
#include "support/StoreTestSupport.h"

#include "model/CPageData.h"
#include "platform/os/CodePage.h"
#include "store/CProjectLoader.h"
#include "store/CProjectSerializer.h"
#include "support/GoldenBytes.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using storetest::ElementTree;
using storetest::RecordKeys;

namespace page_file_test {

using namespace recordtest;

using Keys = std::vector<std::string>;

// Everything a page file holds, as the page loader keeps it.
struct PageImage {
    CPageData page;
    ElementTree elements;
    CProjectSerializer::RowMap rows;
    CProjectSerializer::GuideList guides;
};

// Copies the integer's bytes as they lie in memory, the form in which hand-built records hold
// their values.
std::string I32(int32_t value)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &value, 4);
    return out;
}

// Sets the optional parts as well as the plain fields, so that a part dropped by either writer or
// loader shows in the bytes of the second save.
void FillPage(CPageData& page)
{
    page.name = L"index";
    page.title = L"首页";
    page.width = 1200;
    page.height = 900;
    page.masterPagePath = L"\\master.mqel";
    page.pageType = PageType::Normal;
    page.guid = L"0123456789abcdef0123456789abcdef";
    page.stylesheetText = L"body{}";
    page.scriptText = L"var x;";
    page.outputScript = 1;
    page.description = L"desc";
    page.contentVersion = 4;
    page.storedText = L"mfk";
    page.positionElements = 1;
    page.templateNumber = 3;
    page.letterName = L"C";
    page.referencedFiles = {L"/js/a.js", L"/css/b.css"};
    page.globalFields = {L"g1", L"g2"};
    page.font = std::make_unique<CFontStyle>();
    page.font->family = L"黑体";
    page.style = std::make_unique<CStyleTable>();
    page.style->backgroundImage = L"/bg.png";
    // The two lists are filled in different fields, so swapping or merging them would change the
    // bytes.
    page.dataLists.resize(2);
    page.dataLists[0].guid = L"list0";
    page.dataLists[1].script.tableName = L"news";
    page.scriptEvent = std::make_unique<ScriptEventRecord>();
    page.scriptEvent->name = L"load";
    page.eventProperties1 = {{L"g", L"save", L"保存", {{L"a", L"1", 0}}}};
    page.eventProperties2 = {{L"h", L"load", L"", {}}};
    page.jsEvents[L"click"].name = L"click";
    page.pageFonts[1].family = L"Arial";
    page.pageStyles[2].size = 14;
    page.imageExport = std::make_unique<CImageExportSettings>(CImageExportSettings{0, 1, 1, 0, 1, L"shot", L"/tmp"});
}

class PageFile : public storetest::ScratchFolderTest {
protected:
    std::string Write(PageImage& image, const std::string& name)
    {
        return WriteFile(name, [&](CRecordFile& file) {
            CProjectSerializer writer;
            // The counts come from the containers themselves and must match what is written below.
            // The 5 is the value that comes back as cidC, and the final 0 is the master count.
            writer.WritePageHeader(file, image.page, 5, int(image.elements.top.size()), int(image.rows.size()),
                                   int(image.guides.size()), 0);
            CSerialCounter counter{0, L"p"};
            writer.WriteChildList(image.elements.top, file, counter, nullptr);
            writer.WritePageRows(file, image.rows);
            writer.WriteGuides(file, &image.guides);
        });
    }

    void Read(const std::string& name, PageImage& image, int& cidC)
    {
        CRecordFile file(PathOf(name), true);
        CProjectLoader reader;
        // Filled by ReadPageHeader and then used up by the calls below. Only cidC goes back to the
        // caller.
        int elements = 0, rows = 0, guides = 0, master = 0;
        reader.ReadPageHeader(file, image.page, cidC, elements, rows, guides, master);
        reader.ReadChildList(file, elements, &image.elements.top, nullptr);
        reader.ReadPageRows(file, image.rows, rows);
        reader.ReadGuides(file, &image.guides, guides);
        EXPECT_FALSE(file.HasError());
        // A wrong count or a part read out of turn would leave bytes behind or run into an error.
        EXPECT_EQ(file.GetUnreadBytes(), 0);
    }
};

TEST_F(PageFile, FullPageRoundTripsToIdenticalBytes)
{
    PageImage image;
    FillPage(image.page);
    auto root = storetest::MakeFullElement(1);
    auto child = storetest::MakeFullElement(2);
    auto grandChild = storetest::MakeFullElement(3);
    // Built from the inside out: the grandchild joins the child before the child joins the root,
    // which gives three levels of full elements.
    grandChild->AttachAsChild(child.get());
    grandChild.release();
    child->AttachAsChild(root.get());
    child.release();
    image.elements.top.push_back(root.release());
    CRowIdEntry row;
    row.rowId = L"row1";
    row.lineHeight = 40;
    row.rect = {0, 0, 300, 40};
    row.autoHeight = 1;
    row.multiMember = 1;
    row.lastElement = L"e2";
    row.dirty = 1;
    row.members = {{L"e1", {0, 0, 100, 40}}, {L"e2", {100, 0, 300, 40}}};
    image.rows[L"row1"] = row;
    // A row with default values and no members has to survive as well.
    image.rows[L"row2"] = CRowIdEntry{};
    // Gives the rectangles 0, 0, 1, 500 and 10, 0, 11, 500 with orientations 1 and 2, so the order
    // of the guides can be checked after loading.
    for (int i = 0; i < 2; ++i)
        image.guides.push_back({{10 * i, 0, 10 * i + 1, 500}, i + 1});
    const std::string first = Write(image, "index.qel");
    EXPECT_TRUE(tavrotest::BytesMatchGolden("store", "full-page.qel", first));

    PageImage read;
    int cidC = 0;
    Read("index.qel", read, cidC);
    EXPECT_EQ(cidC, 5);
    EXPECT_EQ(read.page.title, L"首页");
    EXPECT_EQ(read.page.referencedFiles, image.page.referencedFiles);
    EXPECT_EQ(read.page.globalFields, image.page.globalFields);
    ASSERT_NE(read.page.imageExport, nullptr);
    EXPECT_EQ(read.page.imageExport->folder, L"/tmp");
    ASSERT_EQ(read.elements.top.size(), 1u);
    storetest::ExpectSameElement(*image.elements.top.front(), *read.elements.top.front());
    ASSERT_EQ(read.rows.size(), 2u);
    const CRowIdEntry& readRow = read.rows.at(L"row1");
    ASSERT_EQ(readRow.members.size(), 2u);
    EXPECT_EQ(readRow.members.at(L"e2").right, 300);
    EXPECT_EQ(readRow.lastElement, L"e2");
    EXPECT_EQ(readRow.lineHeight, 40);
    ASSERT_EQ(read.guides.size(), 2u);
    EXPECT_EQ(read.guides[1].orientation, 2);

    // Covers the many fields that have no check of their own above.
    EXPECT_EQ(Write(read, "again.qel"), first);
}

TEST_F(PageFile, PlainPageWritesOneHeaderRecordWithTheTableKeys)
{
    PageImage image;
    const auto records = RecordKeys(Write(image, "plain.qel"));
    // With no elements, rows or guides, nothing follows the header. Counts such as uc are still
    // written when zero, while numbered keys such as ucn0 are left out.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (Keys{"name", "title", "width", "height", "tmpPath", "pageType", "guid", "css", "js",
                                "wcode", "ver", "desc", "cver", "mfk", "isp", "uc", "sf", "st", "cidC", "eC",
                                "crC", "mcc", "dsc", "hlje", "esco", "jec", "jssco", "elfc", "ehfc", "c1", "c2",
                                "clC", "globfeco", "hid"}));

    PageImage read;
    int cidC = 0;
    Read("plain.qel", read, cidC);
    // The hid key is there, but without an export to describe it must not create an empty one.
    EXPECT_EQ(read.page.imageExport, nullptr);
}

TEST_F(PageFile, RowAndGuideKeys)
{
    PageImage image;
    CRowIdEntry row;
    row.members = {{L"a", {}}, {L"b", {}}};
    image.rows[L"r"] = row;
    // The canvas hands its guides over in whole units (GuideStoreTest).
    image.guides.push_back({{10, 0, 11, 500}, 2});
    const std::string bytes = Write(image, "rows.qel");
    const auto records = RecordKeys(bytes);
    // One record each for the page header, the row and the guide.
    ASSERT_EQ(records.size(), 3u);
    // In a key such as rv0ep1k the first number is the row and the second the member, here member
    // b.
    EXPECT_EQ(records[1], (Keys{"rk0", "rv0r", "rv0g", "rv0h", "rv0hha", "rv0eg", "rv0sc", "rv0p", "rv0ec",
                                "rv0ep0k", "rv0ep0px", "rv0ep1k", "rv0ep1px"}));
    EXPECT_EQ(records[2], (Keys{"r", "t"}));
    // Type 3 is a rectangle of four integers, left, top, right and bottom, in 16 bytes; type 1 is
    // a single integer.
    const std::string guideRecord = Record(Field("r", '3', I32(10) + I32(0) + I32(11) + I32(500)) + Field("t", '1', I32(2)));
    // Guides are written last, so their record must be the very end of the file, length included.
    EXPECT_EQ(bytes.substr(bytes.size() - guideRecord.size()), guideRecord);
}

TEST_F(PageFile, HeaderReadingRules)
{
    // uc = 2 without ucn1, an empty ucn2 ignored, hid = 1 without hid5, an
    // impossible page type.
    const std::string header = Record(Field("uc", '1', I32(3)) + Field("ucn0", '0', "/a.js") + Field("ucn2", '0', "") +
                                      Field("hid", '1', I32(1)) + Field("hid1", '1', I32(1)) +
                                      Field("pageType", '1', I32(77)));
    // The record holds no counts for elements, rows or guides, so Read must get zeros for them and
    // find nothing after the header.
    tavrotest::WriteFileBytes(dir_ / "header.qel", Header() + header);
    PageImage read;
    int cidC = 0;
    Read("header.qel", read, cidC);
    // uc announces three names: number 0 is present, 1 is missing and 2 is empty. The gap doesn't
    // stop the reading and neither case leaves an empty entry.
    EXPECT_EQ(read.page.referencedFiles, std::vector<std::wstring>{L"/a.js"});
    ASSERT_NE(read.page.imageExport, nullptr);
    EXPECT_EQ(read.page.imageExport->imageType, 0) << "PNG";
    EXPECT_EQ(read.page.imageExport->guides, 1);
    // 77 is not a known page type, and the loader falls back to Normal instead of keeping the
    // number.
    EXPECT_EQ(read.page.pageType, PageType::Normal);
}

TEST_F(PageFile, CreatePageFileWritesTheHeaderWithZeroCounts)
{
    CPageData page;
    FillPage(page);
    // The test doesn't create the folder sub, so CreatePageFile has to make it.
    page.filePath = PathOf("sub/new.qel");
    ASSERT_TRUE(CProjectSerializer().CreatePageFile(page));
    CRecordFile file(page.filePath, true);
    CPageData read;
    // Starting at -1 shows that the zeros checked below were really set by the loader.
    int cidC = -1, elements = -1, rows = -1, guides = -1, master = -1;
    CProjectLoader().ReadPageHeader(file, read, cidC, elements, rows, guides, master);
    EXPECT_EQ(cidC + elements + rows + guides + master, 0);
    EXPECT_EQ(file.GetUnreadBytes(), 0);
    EXPECT_EQ(read.dataLists.size(), 2u);

    // A plain file takes the name the folder would need, so making the folder must fail. The user
    // is then told the full path of the page, not just the folder.
    tavrotest::WriteFileBytes(dir_ / "blocked", "a file where a folder should be");
    page.filePath = PathOf("blocked/new.qel");
    EXPECT_FALSE(CProjectSerializer().CreatePageFile(page));
    ASSERT_FALSE(prompts_.Texts().empty());
    EXPECT_EQ(prompts_.Texts().back(), L"无法创建文件目录：" + page.filePath);
}

TEST_F(PageFile, EveryTruncationAndByteFlipLoadsWithoutHarm)
{
    PageImage image;
    FillPage(image.page);
    auto root = storetest::MakeFullElement(1);
    auto child = storetest::MakeFullElement(2);
    child->AttachAsChild(root.get());
    child.release();
    image.elements.top.push_back(root.release());
    const std::string bytes = Write(image, "whole.qel");
    // Lengths grow in steps of 7. Up to 35 the file is only cut short; from 42 on, the byte in the
    // middle is also set to 0xff, at index 21 for the first of them.
    for (size_t length = 0; length < bytes.size(); length += 7) {
        std::string damaged = bytes.substr(0, length);
        if (length > 40)
            damaged[length / 2] = char(0xff);
        tavrotest::WriteFileBytes(dir_ / "damaged.qel", damaged);
        CRecordFile file(PathOf("damaged.qel"), true);
        PageImage read;
        CProjectLoader reader;
        int cidC = 0, elements = 0, rows = 0, guides = 0, master = 0;
        // There are no expectations on the result: the test passes when the loaders return. Counts
        // from a damaged header go straight into the next calls, so each loader must cope with a
        // wrong count and with a file already in error.
        reader.ReadPageHeader(file, read.page, cidC, elements, rows, guides, master);
        reader.ReadChildList(file, elements, &read.elements.top, nullptr);
        reader.ReadPageRows(file, read.rows, rows);
        reader.ReadGuides(file, &read.guides, guides);
    }
}

}
