// The lists that hold the page's tree keep in each element where it sits,
// through every edit of the list; plain lists (selections, records) leave
// the elements' places alone.
#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementList.h"
#include "support/KeptPlaces.h"

using tavrotest::EveryElementAtItsKeptPlace;

namespace element_list_test {

// Two holding lists and a plain one over five elements; `a` starts with
// 0, 1, 2 and `b` with 3.
struct Lists {
    std::array<CElemeBaseAttrModel, 5> e;
    CElementList a{CElementList::Holding{}};
    CElementList b{CElementList::Holding{}};
    CElementList plain;

    Lists()
    {
        for (int i : {0, 1, 2})
            a.push_back(&e[i]);
        b.push_back(&e[3]);
    }
    CElemeBaseAttrModel* E(int i) { return &e[static_cast<std::size_t>(i)]; }
    std::string Names(const CElementList& list) const
    {
        std::string names;
        for (const CElemeBaseAttrModel* element : list)
            names += static_cast<char>('0' + (element - e.data()));
        return names;
    }
};

struct EditCase {
    const char* name;
    std::function<void(Lists&)> edit;
    const char* a;
    const char* b;
    const char* plain;
};

const EditCase kEdits[] = {
    {"PushBack", [](Lists& l) { l.a.push_back(l.E(4)); }, "0124", "3", ""},
    {"InsertInTheMiddle", [](Lists& l) { l.a.insert(std::next(l.a.begin()), l.E(4)); }, "0412", "3", ""},
    {"EraseFound", [](Lists& l) { l.a.erase(l.a.Find(l.E(1))); }, "02", "3", ""},
    {"Remove", [](Lists& l) { l.a.remove(l.E(2)); }, "01", "3", ""},
    {"PopBack", [](Lists& l) { l.a.pop_back(); }, "01", "3", ""},
    {"Replace", [](Lists& l) { l.a.Replace(l.E(1), l.E(4)); }, "042", "3", ""},
    {"SpliceOneToAnotherList", [](Lists& l) { l.b.splice(l.b.begin(), l.a, l.a.Find(l.E(1))); }, "02", "13", ""},
    {"SpliceARangeWithinTheList",
        [](Lists& l) { l.a.splice(l.a.begin(), l.a, std::next(l.a.begin()), l.a.end()); }, "120", "3", ""},
    {"SpliceAll", [](Lists& l) { l.b.splice(l.b.end(), l.a); }, "", "3012", ""},
    {"SpliceIntoAPlainList", [](Lists& l) { l.plain.splice(l.plain.end(), l.a, l.a.Find(l.E(0))); }, "12", "3", "0"},
    {"SpliceAllIntoAPlainList", [](Lists& l) { l.plain.splice(l.plain.end(), l.a); }, "", "3", "012"},
    {"SpliceFromAPlainList",
        [](Lists& l) {
            l.plain.push_back(l.E(4));
            l.a.splice(l.a.begin(), l.plain);
        },
        "4012", "3", ""},
    {"CopiedToAPlainList", [](Lists& l) { l.plain = l.a; }, "012", "3", "012"},
    {"AssignedFromAPlainList", [](Lists& l) { l.a = CElementList{l.E(4), l.E(0)}; }, "40", "3", ""},
    {"CopyAssignedFromAPlainList",
        [](Lists& l) {
            l.plain = CElementList{l.E(2), l.E(4)};
            l.a = l.plain;
        },
        "24", "3", "24"},
    {"MovedIntoAPlainList", [](Lists& l) { l.plain = std::move(l.a); }, "", "3", "012"},
    {"MovedIntoANewList", [](Lists& l) { l.plain = CElementList(std::move(l.a)); }, "", "3", "012"},
    {"MovedIntoAnotherHoldingList", [](Lists& l) { l.b = std::move(l.a); }, "", "012", ""},
    {"Cleared", [](Lists& l) { l.a.clear(); }, "", "3", ""},
    {"Swapped", [](Lists& l) { l.a.swap(l.b); }, "3", "012", ""},
};

class ElementListPlaceEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(ElementListPlaceEdits, EveryEntryOfAHoldingListIsItsElementsKeptPlaceAndNoOtherEntryIs)
{
    Lists l;
    GetParam().edit(l);
    EXPECT_EQ(l.Names(l.a), GetParam().a);
    EXPECT_EQ(l.Names(l.b), GetParam().b);
    EXPECT_EQ(l.Names(l.plain), GetParam().plain);
    EXPECT_TRUE(EveryElementAtItsKeptPlace(l.a, "a"));
    EXPECT_TRUE(EveryElementAtItsKeptPlace(l.b, "b"));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        CElementList* holders[] = {&l.a, &l.b};
        for (CElementList* list : holders) {
            const bool inList = std::find(list->begin(), list->end(), l.E(i)) != list->end();
            EXPECT_EQ(list->KeptPlace(l.E(i)) != list->end(), inList);
            EXPECT_EQ(list->Find(l.E(i)) != list->end(), inList);
        }
        EXPECT_EQ(l.plain.KeptPlace(l.E(i)), l.plain.end());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEdit, ElementListPlaceEdits, ::testing::ValuesIn(kEdits),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(ElementListPlaces, AnElementInAPlainListIsFoundByAWalk)
{
    Lists l;
    l.plain = CElementList{l.E(3), l.E(1), l.E(4)};
    EXPECT_EQ(*l.plain.Find(l.E(1)), l.E(1));
    EXPECT_EQ(l.plain.Find(l.E(0)), l.plain.end());
    // Gathering elements in a plain list leaves their places in `a`.
    EXPECT_TRUE(EveryElementAtItsKeptPlace(l.a, "a"));
}

// A page's list is cleared after its elements are freed: clearing must not
// reach into them (the sanitizer reports a read of freed memory).
TEST(ElementListPlaces, AListIsClearedAfterItsElementsAreFreed)
{
    CElementList list{CElementList::Holding{}};
    for (int i = 0; i < 3; ++i)
        list.push_back(new CElemeBaseAttrModel());
    for (CElemeBaseAttrModel* element : list)
        delete element;
    list.clear();
    EXPECT_TRUE(list.empty());
}

// A list that takes an element another holding list already kept takes the
// element's place with it: the first list then finds it by a walk.
TEST(ElementListPlaces, AnElementHeldTwiceIsKeptByTheLastListThatTookIt)
{
    Lists l;
    l.b.push_back(l.E(1));
    EXPECT_EQ(l.a.KeptPlace(l.E(1)), l.a.end());
    EXPECT_EQ(*l.a.Find(l.E(1)), l.E(1));
    EXPECT_EQ(*l.b.KeptPlace(l.E(1)), l.E(1));
    // Taking it out of the first list leaves the second one's place alone.
    l.a.remove(l.E(1));
    EXPECT_TRUE(EveryElementAtItsKeptPlace(l.b, "b"));
}

}
