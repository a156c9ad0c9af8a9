/*
 * Saves element trees to record files and loads them back, checking the bytes as well as the state
 * left in the elements. Tests build a tree from the storetest makers, save it with Write, then
 * split the bytes into key lists with RecordKeys or load them into a second tree. Two tests cut
 * one field out of the saved bytes, and so must lower the record length in front of it too. Saving
 * also changes the tree it is given: serial names, positioned flags and name indexes are brought
 * up to date on the elements, and some tests check the written tree for that.
 */
#include "ScratchFolderTest.h"
#include "support/StoreTestSupport.h"

#include "model/CImageAttr.h"
#include "model/CIntPair.h"
#include "model/CTransformCache.h"
#include "model/TransitionRecord.h"
#include "model/animation/CEventStyle.h"
#include "platform/os/CodePage.h"
#include "store/CProjectLoader.h"
#include "store/CProjectSerializer.h"
#include "support/GoldenBytes.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using storetest::ElementTree;
using storetest::RecordKeys;

namespace element_tree_records_test {

class ElementTreeRecords : public storetest::ScratchFolderTest {
protected:
    // Writes the list as top-level elements and returns the file's bytes.
    std::string Write(const CElementList& list, const std::string& name)
    {
        // The counter starts from 0 on each call, so the first element to be numbered becomes n1
        // again. Without that restart, saving a loaded tree a second time could not give the same
        // bytes.
        return WriteFile(name, [&](CRecordFile& file) {
            CSerialCounter counter{0, L"n"};
            CProjectSerializer().WriteChildList(list, file, counter, nullptr);
        });
    }

    // The list stores no count of its own, so the caller must pass the number of top-level
    // elements. Too small a number shows up as unread bytes at the end.
    void Read(const std::string& name, int count, ElementTree& tree)
    {
        CRecordFile file(PathOf(name), true);
        CProjectLoader().ReadChildList(file, count, &tree.top, nullptr);
        EXPECT_FALSE(file.HasError());
        EXPECT_EQ(file.GetUnreadBytes(), 0) << "every record is read";
    }

    // A full element with a full child, a bare child and a template
    // instance holding one content element.
    void BuildFullTree(ElementTree& tree)
    {
        auto root = storetest::MakeFullElement(1);
        root->positioned = 0;
        auto child = storetest::MakeFullElement(2);
        // Attach first, release second: AttachAsChild links the child into the parent, and release
        // then stops the unique_ptr from deleting an element the tree still points to.
        child->AttachAsChild(root.get());
        child.release();
        auto bare = storetest::MakeBareElement(L"bare");
        bare->AttachAsChild(root.get());
        bare.release();
        auto instance = storetest::MakeBareElement(L"instance");
        instance->kind = ElemeKind::Template;
        auto content = storetest::MakeFullElement(3);
        // Content of a template instance lives in instanceContent and not in children, so the
        // parent link is set with SetParent and the pointer is pushed by hand.
        content->SetParent(instance.get());
        instance->instanceContent.push_back(content.release());
        instance->AttachAsChild(root.get());
        instance.release();
        tree.top.push_back(root.release());
    }
};

TEST_F(ElementTreeRecords, EveryOptionalPartRoundTripsToIdenticalBytes)
{
    ElementTree written;
    BuildFullTree(written);
    const std::string first = Write(written.top, "first.qel");
    EXPECT_TRUE(tavrotest::BytesMatchGolden("store", "element-tree.qel", first));

    ElementTree read;
    Read("first.qel", 1, read);
    ASSERT_EQ(read.top.size(), 1u);
    storetest::ExpectSameElement(*written.top.front(), *read.top.front());
    ASSERT_NE(read.top.front()->transformCache, nullptr) << "a transform is resolved on load";
    // The cache must point at the loaded element, not at the one it was saved from.
    EXPECT_EQ(read.top.front()->transformCache->element, read.top.front());

    // Saving the loaded tree again also catches a field that is lost on load but not compared by
    // ExpectSameElement.
    EXPECT_EQ(Write(read.top, "second.qel"), first);
}

TEST_F(ElementTreeRecords, ElementRecordFollowsTheKeyTables)
{
    ElementTree tree;
    tree.top.push_back(storetest::MakeFullElement(1).release());
    const auto records = RecordKeys(Write(tree.top, "full.qel"));
    const std::vector<std::string> attributeKeys = {
        "gid", "cName", "cOName", "id", "t", "fgid", "le", "en", "fr", "fl", "mwv", "mblv", "mbrv", "ic", "pd",
        "il", "is", "iy", "sc", "dcc", "dcn", "hj", "rd", "tfcd", "th", "con", "ttp", "amp", "dt", "attc",
        "dsoc", "itp", "cww", "chh", "mct", "dsis", "dstt", "ict", "tvs", "eh", "tfht", "epty", "tet", "tga",
        "vele", "ps", "cid", "ew"};
    // The numbered keys follow what MakeFullElement(1) holds, such as the two envk/envv pairs, so
    // a change to that maker changes this list. Order counts too, since whole vectors are
    // compared.
    const std::vector<std::string> structureKeys = {
        "po", "bpo", "n", "jf", "fp", "ist", "isf", "idbs", "isc", "sdb", "ecc", "fdc", "cc", "dsc", "jec",
        "tagtc", "tranc", "an1", "iste", "utsv", "mevc", "enc", "eml", "emt", "emr", "emb", "PTMF0", "PTMF1",
        "PTMF2", "PTMC0", "PTMC1", "PTMC2", "epe", "epl", "ept", "epr", "epb", "epoe", "epol", "epot", "epor",
        "epob", "bio", "iogid", "ion", "iop", "iot", "ioau", "iow", "ioh", "iosx", "iosy", "iolen", "ioe",
        "iscp", "iscid", "isct", "envk0", "envv0", "envk1", "envv1", "tagtcn0", "tagtct0", "tagtcn1", "tagtct1",
        "tpsc", "tps0n", "tps0v", "tps0t", "tps1n", "tps1v", "tps1t", "lkd", "lkdm", "lkdc", "mdcp", "mdcp1",
        "mdcp2", "mdcp3", "mdcp4"};
    std::vector<std::string> expected = attributeKeys;
    expected.insert(expected.end(), structureKeys.begin(), structureKeys.end());
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0], expected);

    // Then: style table, font, transitions, animation, data list, two data
    // values, two attributes, two states (onclick: state + animation;
    // onhover: state, font, style, animation), calls, two JavaScript
    // events, event properties.
    ASSERT_EQ(records.size(), 1u + 1 + 1 + 1 + 1 + 1 + 2 + 2 + 2 + 4 + 1 + 2 + 1);
    // The sum above is 20, so the indexes run from 0 to 19. Data values take 6 and 7, attributes 8
    // and 9, onclick 10 and 11, onhover 12 to 15, calls 16, the JavaScript events 17 and 18, and
    // the event properties 19.
    EXPECT_EQ(records[1][0], "bs");
    EXPECT_EQ(records[2][0], "fn");
    EXPECT_EQ(records[3], (std::vector<std::string>{"t0", "p0", "f0", "du0", "d0", "t1", "p1", "f1", "du1", "d1"}));
    EXPECT_EQ(records[4][0], "a1");
    EXPECT_EQ(records[5][0], "dlC");
    EXPECT_EQ(records[6], (std::vector<std::string>{"k", "v"}));
    EXPECT_EQ(records[10][0], "k");
    EXPECT_EQ(records[11][0], "a1") << "an animation-only state: its record, then the animation";
    EXPECT_EQ(records[16], (std::vector<std::string>{"00", "01", "10", "11", "20", "21"}));
    EXPECT_EQ(records[17][0], "gs");
    EXPECT_EQ(records[19][0], "les0n");
}

TEST_F(ElementTreeRecords, BareElementWritesOneRecordWithZeroCounts)
{
    ElementTree tree;
    tree.top.push_back(storetest::MakeBareElement(L"bare").release());
    const std::string bytes = Write(tree.top, "bare.qel");
    const auto records = RecordKeys(bytes);
    ASSERT_EQ(records.size(), 1u);
    // An absent part leaves its keys out altogether; they are not written with empty values.
    for (const char* absent : {"lkd", "mdcp", "PTMF1", "iogid", "iscp", "tps0n", "tagtcn0", "envk0"})
        EXPECT_EQ(std::count(records[0].begin(), records[0].end(), absent), 0) << absent;

    ElementTree read;
    Read("bare.qel", 1, read);
    const CElemeBaseAttrModel& e = *read.top.front();
    EXPECT_EQ(e.GetStyleTable(), nullptr);
    EXPECT_EQ(e.GetFont(), nullptr);
    EXPECT_EQ(e.animation, nullptr) << "an1 = 1";
    EXPECT_EQ(e.transitions, nullptr) << "tranc = 0 keeps no transition list";
    EXPECT_EQ(e.calls, nullptr);
    EXPECT_EQ(e.dataBinding, nullptr);
}

TEST_F(ElementTreeRecords, WriterMarksPositionedChildrenAndNumbersClasslessElements)
{
    ElementTree tree;
    auto parent = storetest::MakeBareElement(L"p");
    auto flowParent = storetest::MakeBareElement(L"f");
    // A stale flag, set although the child added below is not positioned. The writer has to work
    // the flag out from the children and not trust the old value.
    flowParent->positionedChild = 1;
    auto positioned = storetest::MakeBareElement(L"c1");
    positioned->positioned = 1;
    positioned->AttachAsChild(parent.get());
    positioned.release();
    auto plus = storetest::MakeBareElement(L"c2");
    plus->className = L"+keep";
    plus->AttachAsChild(flowParent.get());
    plus.release();
    // The raw pointers are taken before release empties the unique_ptrs, so that the same elements
    // can be looked at after the save.
    CElemeBaseAttrModel* p = parent.get();
    CElemeBaseAttrModel* f = flowParent.get();
    tree.top.push_back(parent.release());
    tree.top.push_back(flowParent.release());
    Write(tree.top, "flags.qel");
    EXPECT_EQ(p->positionedChild, 1);
    EXPECT_EQ(f->positionedChild, 0) << "children all in flow clear the flag";
    // Numbers are given depth first: parent p gets n1, its child n2, and f n3. The child with
    // class +keep gets no name.
    EXPECT_EQ(p->serialName, L"n1");
    EXPECT_EQ(p->children.front()->serialName, L"n2");
    EXPECT_EQ(f->serialName, L"n3");
    EXPECT_EQ(f->children.front()->serialName, L"") << "a class beginning with + keeps no serial name";
}

TEST_F(ElementTreeRecords, NameIndexCountsLeafChildren)
{
    ElementTree tree;
    auto parent = storetest::MakeBareElement(L"p");
    for (int i = 0; i < 2; ++i) {
        auto child = storetest::MakeBareElement(L"c" + std::to_wstring(i));
        child->kind = ElemeKind::Div;
        child->className = L"item";
        // The flag is 0 for the first child and 1 for the second, so DIV is counted 2 + 1 = 3
        // times below, while the class item is counted twice.
        child->divCount = i;
        child->AttachAsChild(parent.get());
        child.release();
    }
    tree.top.push_back(parent.release());
    Write(tree.top, "index.qel");

    ElementTree read;
    Read("index.qel", 1, read);
    const CElemeNameIndex& index = read.top.front()->nameIndex;
    EXPECT_EQ(index.valid, 1);
    EXPECT_EQ(index.classNames.at(L"item"), 2);
    EXPECT_EQ(index.tagNames.at(L"DIV"), 3) << "the div-count flag counts once more";

    // The index holds only while the children are leaves. Giving one child a child of its own
    // makes the next save mark the index invalid and empty it.
    auto grandChild = storetest::MakeBareElement(L"g");
    grandChild->AttachAsChild(read.top.front()->children.front());
    grandChild.release();
    Write(read.top, "index2.qel");
    EXPECT_EQ(read.top.front()->nameIndex.valid, 0) << "a child with children of its own";
    EXPECT_TRUE(read.top.front()->nameIndex.tagNames.empty());
}

TEST_F(ElementTreeRecords, DeepNestingIsCappedAndHugeCountsAreBounded)
{
    ElementTree tree;
    CElemeBaseAttrModel* parent = nullptr;
    // Builds one chain of 300 elements: the first goes into the tree's top list, each later one
    // becomes the child of the one before.
    for (int depth = 0; depth < 300; ++depth) {
        auto element = storetest::MakeBareElement(L"d" + std::to_wstring(depth));
        CElemeBaseAttrModel* current = element.get();
        if (parent)
            current->AttachAsChild(parent);
        else
            tree.top.push_back(current);
        element.release();
        parent = current;
    }
    Write(tree.top, "deep.qel");

    ElementTree read;
    // ReadChildList is called directly because Read would also expect that nothing is left unread,
    // which a capped load need not fulfil.
    CRecordFile file(PathOf("deep.qel"), true);
    CProjectLoader().ReadChildList(file, 1, &read.top, nullptr);
    int depth = 0;
    for (const CElemeBaseAttrModel* e = read.top.front(); !e->children.empty(); e = e->children.front())
        ++depth;
    // The loop counts steps between levels, not levels, so a tree of kMaxElementDepth levels gives
    // one less.
    EXPECT_EQ(depth, CProjectLoader::kMaxElementDepth - 1);

    ElementTree many;
    CRecordFile again(PathOf("deep.qel"), true);
    // The count is far beyond what the file holds. Each record starts with a 4-byte length, so a
    // file of a given size can't yield more elements than its size divided by 4.
    CProjectLoader().ReadChildList(again, 2'000'000'000, &many.top, nullptr);
    EXPECT_LE(many.top.size(), tavrotest::ReadFileBytes(dir_ / "deep.qel").size() / 4);
}

TEST_F(ElementTreeRecords, MissingKeysReadTheirStatedDefaults)
{
    // A record holding only "iosx": kind 0, animation absent, no image part.
    ElementTree tree;
    auto element = storetest::MakeBareElement(L"x");
    element->imageAttr = std::make_unique<CImageAttr>();
    element->imageAttr->xValue = 7;
    tree.top.push_back(element.release());
    const std::string bytes = Write(tree.top, "img.qel");
    // Drop the "iosy" field (name length 4, type '1', 4 value bytes).
    std::string edited = bytes;
    // The literal is split because a hex escape takes in every hex digit that follows: \x04 and 1
    // written together would be read as one escape.
    const std::string field = std::string("\x04" "1" "iosy", 6);
    const size_t at = edited.find(field);
    ASSERT_NE(at, std::string::npos);
    edited.erase(at, field.size() + 4);
    // The first 4 bytes belong to the file header, so the first record's length is at offset 4. It
    // drops by 10, the 6 bytes of field head and name plus 4 of value; left as it was, it would
    // reach past the end of the file.
    uint32_t length = 0;
    std::memcpy(&length, edited.data() + 4, 4);
    length -= 10;
    std::memcpy(edited.data() + 4, &length, 4);
    tavrotest::WriteFileBytes(dir_ / "edited.qel", edited);

    ElementTree read;
    Read("edited.qel", 1, read);
    ASSERT_NE(read.top.front()->imageAttr, nullptr);
    EXPECT_EQ(read.top.front()->imageAttr->yValue, 7) << "a missing iosy repeats iosx";
}

TEST_F(ElementTreeRecords, AnElementWithoutAStoredIdGetsANewOne)
{
    // One element stored with an empty id; a copy of the file without the
    // "gid" field at all.
    ElementTree tree;
    auto element = storetest::MakeBareElement(L"x");
    element->elementId.clear();
    tree.top.push_back(element.release());
    const std::string bytes = Write(tree.top, "empty-id.qel");
    // A text field has a 4-byte value length between type and name, here zero: 1 + 1 + 4 + 3 = 9
    // bytes. The size is passed because a plain literal would end at the first zero byte.
    const std::string field = std::string("\x03" "0" "\0\0\0\0" "gid", 9);
    std::string edited = bytes;
    const size_t at = edited.find(field);
    ASSERT_NE(at, std::string::npos);
    edited.erase(at, field.size());
    uint32_t length = 0;
    std::memcpy(&length, edited.data() + 4, 4);
    length -= uint32_t(field.size());
    std::memcpy(edited.data() + 4, &length, 4);
    tavrotest::WriteFileBytes(dir_ / "no-id.qel", edited);

    ElementTree stored;
    Read("empty-id.qel", 1, stored);
    // Absent and empty are different cases: a new id is made only when the field is missing, never
    // in place of a stored empty one.
    EXPECT_EQ(stored.top.front()->elementId, L"") << "a stored empty id is kept";
    ElementTree missing;
    Read("no-id.qel", 1, missing);
    EXPECT_EQ(missing.top.front()->elementId.size(), 32u) << "a missing id is made new";
}

}
