// Insertion by flow starts at the list's last row group when the scan from
// the head would only pass the rows before it; the result must be the
// scan's own in every respect: list order, rows, layout bytes and row
// entries. A reference page forces the full scan by moving the scan memo's
// epoch before each insertion.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutPage.h"
#include "model/CFlowScanMemo.h"
#include "model/CRowTable.h"
#include "model/helpers/StyleCopy.h"

using tavrotest::LayoutPage;

namespace flow_insertion_test {

// The page's lists with everything an insertion writes, names standing in
// for the element and row ids that differ between two builds.
class PageDump {
public:
    explicit PageDump(LayoutPage& page) : rows_(page.view.GetDocument().GetRows())
    {
        Name(page.view.GetElements());
        Dump(page.view.GetElements(), 0);
    }

    std::string Text() const { return out_.str(); }

private:
    void Name(const CElementList& list)
    {
        for (const CElemeBaseAttrModel* e : list) {
            names_[e->GetId()] = e->layerName;
            if (!e->rowId.empty())
                rowNames_.emplace(e->rowId, e->layerName);
            Name(e->children);
        }
    }

    std::wstring RowName(const std::wstring& rowId) const
    {
        auto found = rowNames_.find(rowId);
        return found == rowNames_.end() ? L"?" : found->second;
    }

    void Dump(const CElementList& list, int depth)
    {
        for (const CElemeBaseAttrModel* e : list) {
            out_ << std::string(depth * 2, ' ') << Narrow(e->layerName) << " row=" << Narrow(RowName(e->rowId))
                 << " byte=" << int(e->layoutByte) << " arr=" << e->arrangement << " ml=" << e->margins.left.unit
                 << "/" << e->margins.left.pixel;
            const auto& entries = rows_.GetEntries();
            if (auto row = entries.find(e->rowId); row != entries.end()) {
                const CRowIdEntry& r = row->second;
                out_ << " [" << r.rect.left << "," << r.rect.top << "," << r.rect.right << "," << r.rect.bottom
                     << " lh=" << r.lineHeight << " dirty=" << r.dirty << " members=";
                // Keyed by element ids, which differ between two builds.
                std::set<std::string> members;
                for (const auto& [id, bounds] : r.members)
                    members.insert(Narrow(names_[id]) + "(" + std::to_string(bounds.top) + ","
                        + std::to_string(bounds.bottom) + ")");
                for (const std::string& member : members)
                    out_ << member;
                out_ << "]";
            }
            out_ << "\n";
            Dump(e->children, depth + 1);
        }
    }

    static std::string Narrow(const std::wstring& text) { return {text.begin(), text.end()}; }

    const CRowTable& rows_;
    std::map<std::wstring, std::wstring> names_;
    std::map<std::wstring, std::wstring> rowNames_;
    std::ostringstream out_;
};

// A page built element by element from one seed and never laid out: boxes
// dropped mostly below the previous one into the same list, at times above
// or beside earlier rows, some floated right, positioned or previews, some
// into nested containers; now and then a row moves between insertions.
class RandomInsertions {
public:
    RandomInsertions(unsigned seed, bool fullScans) : random_(seed), fullScans_(fullScans)
    {
        lists_.push_back({nullptr, 0});
        const int count = 5 + Pick(40);
        for (int i = 0; i < count; ++i)
            Step(i);
    }

    LayoutPage page;

private:
    struct Target {
        CElemeBaseAttrModel* parent;
        int nextY;
    };

    void Step(int index)
    {
        if (Pick(4) == 0)
            current_ = Pick(static_cast<int>(lists_.size()));
        Target& target = lists_[current_];
        if (Pick(12) == 0)
            MoveARow();
        const int x = Pick(700);
        const int y = std::max(0, target.nextY + Pick(90) - 30);
        const int w = 40 + Pick(200);
        const int h = 10 + Pick(50);
        CElemeBaseAttrModel* box = page.Box(target.parent, x, y, w, h, L"e" + std::to_wstring(index));
        switch (Pick(10)) {
        case 0:
            box->arrangement = Arrangement::FloatRight;
            break;
        case 1:
            box->positioned = 1;
            break;
        case 2:
            box->preview = Pick(3) == 0 ? 1 : 0;
            break;
        default:
            break;
        }
        if (Pick(6) == 0)
            target.nextY = y + h + Pick(20);
        if (fullScans_)
            CFlowScanMemo::Touch();
        if (target.parent)
            box->AttachToParent(target.parent);
        else
            box->InsertIntoList(&page.view.GetElements());
        all_.push_back(box);
        if (!box->IsPositioned() && Pick(5) == 0 && lists_.size() < 4)
            lists_.push_back({box, 0});
    }

    // A row of an earlier element moves down, as a resize of it would: the
    // rows the next scan passes are no longer those it remembers.
    void MoveARow()
    {
        CElemeBaseAttrModel* e = all_.empty() ? nullptr : all_[Pick(static_cast<int>(all_.size()))];
        if (!e || e->IsPositioned())
            return;
        e->SetRect(e->GetLeft(), e->GetTop() + 80, e->GetRight(), e->GetBottom() + 80);
        e->UpdateOffsetInParent();
        page.view.GetDocument().GetRows().UpdateRowMember(*e);
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::mt19937 random_;
    bool fullScans_;
    std::vector<Target> lists_;
    std::size_t current_ = 0;
    std::vector<CElemeBaseAttrModel*> all_;
};

TEST(InsertByFlowFromTheLastRow, ThreeHundredRandomPagesEqualTheScanFromTheHead)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::string fromTheHead;
        {
            RandomInsertions reference(seed, true);
            fromTheHead = PageDump(reference.page).Text();
        }
        RandomInsertions remembered(seed, false);
        ASSERT_EQ(fromTheHead, PageDump(remembered.page).Text()) << "seed " << seed;
    }
}

// Changes between two insertions that a remembered scan must not miss.
struct BetweenCase {
    const char* name;
    // `spare` is an element outside the page that outlives the insertions.
    void (*change)(LayoutPage& page, CElemeBaseAttrModel& firstRowHead, CElemeBaseAttrModel& spare);
};

class ChangeBetweenInsertions : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(ChangeBetweenInsertions, TheNextInsertionSeesIt)
{
    auto build = [](LayoutPage& page, bool fullScans, const BetweenCase& c) {
        CElemeBaseAttrModel spare;
        CElemeBaseAttrModel* head = page.Add(nullptr, 0, 0, 100, 50, L"a");
        page.Add(nullptr, 0, 100, 100, 50, L"b");
        page.Add(nullptr, 0, 200, 100, 50, L"c");
        c.change(page, *head, spare);
        if (fullScans)
            CFlowScanMemo::Touch();
        page.Add(nullptr, 0, 300, 100, 50, L"d");
    };
    std::string fromTheHead;
    {
        LayoutPage reference;
        build(reference, true, GetParam());
        fromTheHead = PageDump(reference).Text();
    }
    LayoutPage page;
    build(page, false, GetParam());
    EXPECT_EQ(PageDump(page).Text(), fromTheHead) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeBetweenInsertions,
    ::testing::Values(BetweenCase{"a copied style sets the head's layout byte",
                          [](LayoutPage&, CElemeBaseAttrModel& head, CElemeBaseAttrModel& spare) {
                              CopyElementAttrs(&spare, &head, false);
                              spare.layoutByte = 1;
                              CopyElementAttrs(&head, &spare, false);
                          }},
        BetweenCase{"the first row moves below the others",
            [](LayoutPage& page, CElemeBaseAttrModel& head, CElemeBaseAttrModel&) {
                head.SetRect(0, 400, 100, 450);
                head.UpdateOffsetInParent();
                page.view.GetDocument().GetRows().UpdateRowMember(head);
            }},
        BetweenCase{"the first element leaves the list",
            [](LayoutPage& page, CElemeBaseAttrModel& head, CElemeBaseAttrModel&) {
                page.view.GetDocument().GetRows().RemoveRowMember(head);
                page.view.GetElements().remove(&head);
                delete &head;
            }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}
