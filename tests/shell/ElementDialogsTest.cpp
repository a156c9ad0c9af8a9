// The element dialogs on a real canvas page, opened as the element menu,
// the canvas keys and the top strip open them: what each one refuses, what
// it changes, the hub notices it sends and the single undo step it leaves.
#include "CanvasCommandFixture.h"

#include "editors/dialogs/CNDialogAdjustmentView.h"
#include "editors/dialogs/CNDialogChangeElemeName.h"
#include "editors/dialogs/CNDialogEelemAttr.h"
#include "editors/dialogs/CNDialogElemeFont.h"
#include "editors/dialogs/CNDialogInsertChildEleme.h"
#include "editors/dialogs/CNDialogKeyValue.h"
#include "editors/dialogs/CNDialogSplit.h"
#include "editors/dialogs/CNDialogTemplateSize.h"
#include "editors/dynamic/EventDialogServices.h"
#include "model/CFontStyle.h"
#include "model/CPageData.h"
#include "canvas/CPageAuxiliaryLines.h"
#include "model/CStoredGuide.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"
#include "support/ExternalTools.h"
#include "support/PhpServer.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CAdjustPosView.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/controls/CUWndElemeValue.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace element_dialogs_test {

using tavrotest::ScriptedPrompts;
namespace fs = std::filesystem;

// The layer pane's side of the hub, turned back into the ids it heard.
class HubLog : public CHubPanel {
public:
    // Maps each hub action the tests care about back to one notice id, in arrival order, so a test
    // can compare the whole sequence with one vector. Other actions fall through to the default
    // and leave no trace. The return value of 0 is the same for all of them.
    int OnHubAction(HubAction action, void* argument) override
    {
        switch (action) {
        case HubAction::SelectNodes: ids.push_back(kNotifyElementsInserted); break;
        case HubAction::ReinsertNodes: ids.push_back(kNotifyElementMoved); break;
        case HubAction::RebuildTree: ids.push_back(kNotifyTreeChanged); break;
        // For this action and ExpandNode the argument is read as a pointer to a wide string
        // holding an element id. It is copied out at once, so the log does not depend on how long
        // the sender keeps the string.
        case HubAction::RenameSelectedNode:
            ids.push_back(kNotifyElementRenamed);
            renamed = *static_cast<const std::wstring*>(argument);
            break;
        case HubAction::ExpandNode:
            ids.push_back(kNotifyChildInserted);
            expanded = *static_cast<const std::wstring*>(argument);
            break;
        default: break;
        }
        return 0;
    }
    // The log has no window of its own, hence the null handle.
    os::HWND HubWindow() const override { return nullptr; }
    // Nothing empties this list during a test, so it holds every mapped notice since the fixture
    // was built. Tests compare it before they press Undo or Redo, so that those steps cannot add
    // to what is compared.
    std::vector<int> ids;
    std::wstring expanded;
    std::wstring renamed;
};

// A rectangle as position and size. The defaulted comparison lets whole vectors of boxes be
// checked with one EXPECT_EQ, in order.
struct Box {
    int left;
    int top;
    int width;
    int height;
    bool operator==(const Box&) const = default;
};

// The focus is on the window or inside it (an edit focuses its own child).
bool FocusIn(os::HWND window, os::HWND focus)
{
    // Climbs from the focused window through its parents until it meets the wanted one. With no
    // focus at all the loop body does not run and the answer is false.
    for (; focus; focus = os::GetParent(focus))
        if (focus == window)
            return true;
    return false;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Box. A
// failed comparison then reads like {33,0 33x100} instead of a dump of bytes.
void PrintTo(const Box& b, std::ostream* out)
{
    *out << "{" << b.left << "," << b.top << " " << b.width << "x" << b.height << "}";
}

// Whether OK (or anything else) already ended a dialog: a member pointer
// taken in a derived class reads the base's flag of any dialog.
struct EndedFlag : os::CDialogEx {
    static bool Of(os::CDialogEx& dialog) { return dialog.*(&EndedFlag::ended_); }
};

// Base of the dialog tests: an open page whose layer-pane notices go to hub_, and Run, which
// drives a modal dialog from fill to OK.
class ElementDialogs : public tavrotest::CanvasCommandFixture {
protected:
    // The log is registered before the page opens, so it stands in for the layer pane from the
    // start of the test.
    ElementDialogs()
    {
        TheApp().SetHubPanel(HubPanel::Layer, &hub_);
        Open(L"page.qel");
    }
    // hub_ is destroyed right after this body. Without the reset the application object, which the
    // tests reach through TheApp(), would keep a pointer to a dead panel.
    ~ElementDialogs() override { TheApp().SetHubPanel(HubPanel::Layer, nullptr); }

    // Runs the dialog: fill sets its fields, OK is pressed, and a dialog
    // still open afterwards is cancelled (stillOpen tells).
    template <class Dialog>
    int Run(Dialog& dialog, const std::function<void(Dialog&)>& fill, bool* stillOpen = nullptr,
            const std::function<void(Dialog&)>& afterOk = {})
    {
        // The work is queued before RunModal, because RunModal does not return until the dialog
        // has ended; the lambda runs inside the modal loop. Capturing by reference is sound here
        // since RunModal returns before Run's arguments go out of scope.
        harness_.WhenIdle([&] {
            fill(dialog);
            // Apart in time, so that no two clicks make a double click.
            harness_.Advance(1000);
            // OK is pressed with a real mouse click in the middle of its rectangle, so the dialog
            // goes through its own hit testing rather than a direct call to the handler.
            const os::RECT ok = dialog.OkRect();
            harness_.Click(dialog.m_hWnd, os::POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
            // Read before the EndDialog below, which would otherwise blur the difference between a
            // dialog that closed itself and one that refused.
            const bool open = !EndedFlag::Of(dialog);
            if (stillOpen)
                *stillOpen = open;
            // A dialog that refused its input is still in its modal loop, and RunModal would not
            // come back without this EndDialog. afterOk runs first, as things like the keyboard
            // focus can be looked at only while the dialog is open.
            if (open) {
                if (afterOk)
                    afterOk(dialog);
                dialog.EndDialog(os::IDCANCEL);
            }
        });
        // IDCANCEL is ambiguous: the dialog may have closed with it by itself, as several do when
        // nothing changed, or Run may have cancelled a dialog that refused. Tests that need to
        // tell the two apart pass stillOpen or check the prompts.
        return dialog.RunModal(true);
    }

    // Elements keep their position in page coordinates, also when nested, so the parent's corner
    // is subtracted. A child at 20,30 in a parent at 20,30 comes out as 0,0.
    static Box BoxIn(const CElemeBaseAttrModel& piece, const CElemeBaseAttrModel& parent)
    {
        return {piece.GetLeft() - parent.GetLeft(), piece.GetTop() - parent.GetTop(), piece.GetWidth(),
                piece.GetHeight()};
    }

    HubLog hub_;
};

// ---- Split ----

enum class Field { None, RowCount, RowHeight, ColumnCount, ColumnWidth };

// One request to the split dialog and its outcome. Either pieces is filled and the split must
// succeed, or it is empty and refusal and focused describe how it fails.
struct SplitCase {
    const char* name;
    const wchar_t* rows;     // null: horizontal split not chosen
    // Zero or a negative size asks for equal pieces: three rows with "-5" on 100 pixels give 33,
    // 33 and 34. A positive size must fit when multiplied by the count, so 2 x 50 passes on 100
    // pixels and 1 x 101 is refused.
    const wchar_t* height;
    const wchar_t* columns;  // null: vertical split not chosen
    // When sized pieces leave space over, the last one takes it: three columns of 30 become 30, 30
    // and 40. The case of 65536 columns of 65536 multiplies to 2^32, which is 0 in 32-bit
    // arithmetic and would look as if it fitted.
    const wchar_t* width;
    // Listed in the order the pieces are inserted, which for a split both ways is row by row: the
    // top left, the top right, then the bottom row.
    std::vector<Box> pieces; // empty: refused with the text below
    std::wstring refusal;
    // Too large a total puts the focus on the size field if a size was given, but on the count if
    // the pieces were to be equal, as with 101 equal columns on 100 pixels.
    Field focused;               // the field the refusal focuses
};

// The case name becomes part of the GoogleTest name, so it has to be unique in the suite and made
// of letters and digits.
class SplitCases : public ElementDialogs, public testing::WithParamInterface<SplitCase> {};

// Fills in one direction of the split as a user would. A null count means that the direction is
// not wanted, and its toggle stays off.
void Choose(CNDialogSplit::Group& group, const wchar_t* count, const wchar_t* size, os::TestHarness& harness)
{
    if (!count)
        return;
    // The toggle comes first because the group's fields are disabled until it is on.
    harness.Click(group.toggle->m_hWnd);
    group.count->SetText(count, true);
    group.size->SetText(size, true);
}

TEST_P(SplitCases, CutTheElementOrRefuseWithTheFieldFocused)
{
    const SplitCase& c = GetParam();
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    // A child that was there before the split. It shows that splitting adds to the existing
    // children, and that undo takes away just the new pieces.
    CElemeBaseAttrModel* existing = AddBox(element, 20, 30, 10, 10);
    Select({element});
    ScriptedPrompts prompts;
    CNDialogSplit dialog;
    // Both handles are filled in while the refused dialog is open and compared after it has
    // closed. They stay null if the split succeeds.
    os::HWND focus = nullptr;
    os::HWND expectedFocus = nullptr;
    bool open = false;
    const int result = Run<CNDialogSplit>(
        dialog,
        [&](CNDialogSplit& d) {
            Choose(d.Horizontal(), c.rows, c.height, harness_);
            Choose(d.Vertical(), c.columns, c.width, harness_);
        },
        &open,
        [&](CNDialogSplit& d) {
            focus = os::GetFocus();
            // Indexed by the Field enumerators, so the two orders must match. The first entry is
            // null because Field::None has no edit to focus.
            CUIEdit* fields[] = {nullptr, d.Horizontal().count.get(), d.Horizontal().size.get(),
                                 d.Vertical().count.get(), d.Vertical().size.get()};
            if (CUIEdit* field = fields[int(c.focused)])
                expectedFocus = field->m_hWnd;
        });
    // A refusal must leave no trace: one message, the one child from before, and a history index
    // of -1, which stands for no recorded step.
    if (c.pieces.empty()) {
        EXPECT_TRUE(open);
        EXPECT_EQ(result, os::IDCANCEL);
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{c.refusal});
        EXPECT_EQ(element->children.size(), 1u);
        EXPECT_EQ(View().GetHistory().GetCurrentIndex(), -1);
        if (c.focused != Field::None)
            EXPECT_TRUE(FocusIn(expectedFocus, focus));
        return;
    }
    EXPECT_EQ(result, os::IDOK);
    // No answer is queued, so the question gets the accepting default of ScriptedPrompts. A test
    // that wants a refusal has to queue Cancel or pass it to the constructor.
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"确定要拆分节点？"});
    std::vector<Box> made;
    std::vector<CElemeBaseAttrModel*> pieces;
    // Walks the children in their stored order and skips the one that was there before, so both
    // the boxes and the order of insertion are checked.
    for (CElemeBaseAttrModel* child : element->children)
        if (child != existing) {
            made.push_back(BoxIn(*child, *element));
            pieces.push_back(child);
        }
    EXPECT_EQ(made, c.pieces);
    // The new pieces replace the element as the selection, in the same order in which they were
    // inserted.
    EXPECT_EQ(std::vector<CElemeBaseAttrModel*>(Selection().GetList().begin(), Selection().GetList().end()), pieces);
    // One notice of each kind for the whole split, not one for each piece, and the move notice
    // comes first.
    EXPECT_EQ(hub_.ids, (std::vector<int>{kNotifyElementMoved, kNotifyElementsInserted}));
    // The asterisk in the title marks a page with unsaved changes.
    EXPECT_NE(View().GetTitle().find(L'*'), std::wstring::npos);

    // However many pieces were made, a single undo step removes them, and the older child stays.
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(std::vector<CElemeBaseAttrModel*>(element->children.begin(), element->children.end()),
              std::vector<CElemeBaseAttrModel*>{existing});
    // The second argument holds Ctrl down, so this is Ctrl+Y, the redo. The extra one in the count
    // below is the child from before the split.
    Key('Y', true);
    EXPECT_EQ(element->children.size(), c.pieces.size() + 1);
}

// The element is 100 x 100; boxes are relative to it.
INSTANTIATE_TEST_SUITE_P(
    Requests, SplitCases,
    testing::Values(
        SplitCase{"ThreeEqualColumns", nullptr, nullptr, L"3", L"0", {{0, 0, 33, 100}, {33, 0, 33, 100}, {66, 0, 34, 100}}},
        SplitCase{"ColumnsOf30TakeTheRemainderLast", nullptr, nullptr, L"3", L"30",
                  {{0, 0, 30, 100}, {30, 0, 30, 100}, {60, 0, 40, 100}}},
        SplitCase{"TwoByTwoRowByRow", L"2", L"0", L"2", L"0",
                  {{0, 0, 50, 50}, {50, 0, 50, 50}, {0, 50, 50, 50}, {50, 50, 50, 50}}},
        SplitCase{"FourStripsAlone", L"4", L"0", nullptr, nullptr,
                  {{0, 0, 100, 25}, {0, 25, 100, 25}, {0, 50, 100, 25}, {0, 75, 100, 25}}},
        SplitCase{"LeadingZeroCounts", L"03", L"-5", nullptr, nullptr, {{0, 0, 100, 33}, {0, 33, 100, 33}, {0, 66, 100, 34}}},
        SplitCase{"TotalEqualToTheExtent", L"2", L"50", nullptr, nullptr, {{0, 0, 100, 50}, {0, 50, 100, 50}}},
        SplitCase{"FractionalCount", L"3.5", L"0", nullptr, nullptr, {}, L"请填写水平拆分的个数", Field::RowCount},
        SplitCase{"CountBeyond32Bits", nullptr, nullptr, L"99999999999", L"0", {}, L"请填写垂直拆分的个数",
                  Field::ColumnCount},
        SplitCase{"SizeNotWhole", L"2", L"1.5", nullptr, nullptr, {}, L"请填写水平拆分的高度", Field::RowHeight},
        SplitCase{"OnePixelTooHigh", L"1", L"101", nullptr, nullptr, {}, L"拆分的总高度大于当前父类元素的高度“100”",
                  Field::RowHeight},
        SplitCase{"MoreEqualColumnsThanPixels", nullptr, nullptr, L"101", L"0", {},
                  L"拆分的总宽度大于当前父类元素的宽度“100”", Field::ColumnCount},
        SplitCase{"ProductThatWouldWrap", nullptr, nullptr, L"65536", L"65536", {},
                  L"拆分的总宽度大于当前父类元素的宽度“100”", Field::ColumnWidth},
        SplitCase{"NoDirection", nullptr, nullptr, nullptr, nullptr, {}, L"请选择水平拆分或垂直拆分", Field::None}),
    [](const auto& info) { return info.param.name; });

TEST_F(ElementDialogs, TogglesEnableTheirOwnGroupOnly)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    Select({element});
    CNDialogSplit dialog;
    // OK is not part of this test, so it queues its own steps instead of using Run and ends the
    // dialog itself.
    harness_.WhenIdle([&] {
        EXPECT_FALSE(dialog.Horizontal().count->IsEnabled());
        harness_.Click(dialog.Vertical().toggle->m_hWnd);
        EXPECT_FALSE(dialog.Horizontal().count->IsEnabled());
        EXPECT_TRUE(dialog.Vertical().count->IsEnabled());
        EXPECT_TRUE(dialog.Vertical().sizeHint->IsEnabled());
        // A second click on the toggle turns the group off again and disables its fields.
        harness_.Click(dialog.Vertical().toggle->m_hWnd);
        EXPECT_FALSE(dialog.Vertical().size->IsEnabled());
        dialog.EndDialog(os::IDCANCEL);
    });
    EXPECT_EQ(dialog.RunModal(true), os::IDCANCEL);
}

TEST_F(ElementDialogs, RefusedQuestionsKeepTheSplitDialogOpenAndChangeNothing)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    Select({element});
    // A div asks one question and a list item two, so the loop refuses at the last question in
    // either case.
    for (int kind : {ElemeKind::Div, ElemeKind::Li}) {
        ScriptedPrompts prompts;
        // Answers are used in the order they are queued. For a list item the split itself is
        // accepted and the offer to create the surrounding list is then cancelled.
        if (kind == ElemeKind::Li)
            prompts.Queue(os::PromptAnswer::Ok);
        prompts.Queue(os::PromptAnswer::Cancel);
        CNDialogSplit dialog;
        bool open = false;
        Run<CNDialogSplit>(
            dialog,
            [&](CNDialogSplit& d) {
                // Sets the kind of element the pieces will be, apart from the kind of the element
                // being split.
                d.GetTypeEdit()->SelectOptionByValue(kind, false);
                Choose(d.Vertical(), L"2", L"0", harness_);
            },
            &open);
        EXPECT_TRUE(open);
        // The last text asked is the one that was refused, which proves that the list item case
        // got past its first question.
        EXPECT_EQ(prompts.Texts().back(), kind == ElemeKind::Li ? L"LI 需要父节点为\"UL\",是否创建？" : L"确定要拆分节点？");
        // Nothing may be inserted until all questions are answered. If the split went ahead after
        // the first one, refusing the list would leave pieces or an undo step behind.
        EXPECT_TRUE(element->children.empty());
        EXPECT_EQ(View().GetHistory().GetCurrentIndex(), -1);
    }
}

TEST_F(ElementDialogs, ListPiecesGoIntoANewListOfTheElementsSizeAndOneUndoTakesBoth)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    Select({element});
    ScriptedPrompts prompts;
    CNDialogSplit dialog;
    EXPECT_EQ(Run<CNDialogSplit>(dialog,
                                 [&](CNDialogSplit& d) {
                                     d.GetTypeEdit()->SelectOptionByValue(ElemeKind::Li, false);
                                     Choose(d.Horizontal(), L"2", L"0", harness_);
                                 }),
              os::IDOK);
    // The split is confirmed before the missing UL is brought up; both are accepted by default.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"确定要拆分节点？", L"LI 需要父节点为\"UL\",是否创建？"}));
    // The element gains one direct child, the new list, and the pieces hang below that instead of
    // below the element.
    ASSERT_EQ(element->children.size(), 1u);
    CElemeBaseAttrModel* list = element->children.front();
    EXPECT_EQ(list->kind, ElemeKind::Ul);
    // The list covers the whole element, so the strips keep the same place they would have had
    // without it.
    EXPECT_EQ(BoxIn(*list, *element), (Box{0, 0, 100, 100}));
    ASSERT_EQ(list->children.size(), 2u);
    for (CElemeBaseAttrModel* piece : list->children)
        EXPECT_EQ(piece->kind, ElemeKind::Li);
    // Measured against the element and not the list: the second of two strips on 100 pixels starts
    // at 50.
    EXPECT_EQ(BoxIn(*list->children.back(), *element), (Box{0, 50, 100, 50}));
    EXPECT_EQ(Selection().GetCount(), 2);
    // Two insertions take place, first the list and then its items, and each reports a move and an
    // insertion.
    EXPECT_EQ(hub_.ids, (std::vector<int>{kNotifyElementMoved, kNotifyElementsInserted, kNotifyElementMoved,
                                          kNotifyElementsInserted}));
    // Although there were two insertions, they form one step: a single undo removes the items
    // together with their list, and a single redo brings back both.
    EXPECT_EQ(Undo(), 1);
    EXPECT_TRUE(element->children.empty());
    Key('Y', true);
    ASSERT_EQ(element->children.size(), 1u);
    EXPECT_EQ(element->children.front()->children.size(), 2u);
}

TEST_F(ElementDialogs, TheElementMenuOpensTheSplitDialogForAnEmptyDiv)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    Select({element});
    CNDialogSplit* opened = nullptr;
    // The second function is the condition and the first the action. The condition asks for the
    // active window and yields null until that is a split dialog, so the action runs with a valid
    // pointer.
    harness_.WhenIdle(
        [&] { opened->EndDialog(os::IDCANCEL); },
        [&] { return (opened = dynamic_cast<CNDialogSplit*>(os::CWnd::FromHandlePermanent(harness_.Active()))); });
    // The message the element menu sends for a chosen command. It does not return until the modal
    // dialog has closed, which is why the closing step is queued beforehand.
    os::SendMessage(canvas_->m_hWnd, CUIMenuOwner::kExecuteMessage, os::WPARAM(kCmdSplit), 0);
    EXPECT_NE(opened, nullptr);
}

TEST_F(ElementDialogs, WithoutASelectionNothingIsSplit)
{
    // Adding a box does not select it, so the dialog runs with an empty selection.
    AddBox(nullptr, 20, 30, 100, 100);
    ScriptedPrompts prompts;
    CNDialogSplit dialog;
    bool open = false;
    // The dialog opens without a selection; it is OK that refuses, after valid split values have
    // been entered.
    Run<CNDialogSplit>(dialog, [&](CNDialogSplit& d) { Choose(d.Vertical(), L"2", L"0", harness_); }, &open);
    EXPECT_TRUE(open);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"请选择要拆分的元素"});
    EXPECT_EQ(View().GetHistory().GetCurrentIndex(), -1);
}

// ---- Insert child and tag name ----

TEST_F(ElementDialogs, InsertChildRefusesSizesThatAreNotWholeAndPositive)
{
    CElemeBaseAttrModel* parent = AddBox(nullptr, 20, 30, 200, 200);
    Select({parent});
    const struct {
        const wchar_t* width;
        const wchar_t* height;
        // Text that is not a valid whole number gets the message of its own field, while whole
        // numbers that are zero or negative get the message shared by both. 4294967396 is 2^32 +
        // 100 and would turn into an acceptable 100 if it were cut to 32 bits.
        const wchar_t* text;
    } cases[] = {
        {L"0", L"100", L"请填写有效的宽度和高度"},
        {L"-5", L"100", L"请填写有效的宽度和高度"},
        {L"10px", L"100", L"请填写有效的宽度值！"},
        {L"100", L"", L"请填写有效的高度值！"},
        {L"100", L"4294967396", L"请填写有效的高度值！"},
    };
    for (const auto& c : cases) {
        ScriptedPrompts prompts;
        CNDialogInsertChildEleme dialog;
        bool open = false;
        Run<CNDialogInsertChildEleme>(
            dialog,
            [&](CNDialogInsertChildEleme& d) {
                d.GetWidthEdit()->SetText(c.width, false);
                d.GetHeightEdit()->SetText(c.height, false);
            },
            &open);
        EXPECT_TRUE(open) << os::ToUtf8(c.width);
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{c.text});
    }
    // Checked once after the loop, as a child from one refused case would still be there at the
    // end.
    EXPECT_TRUE(parent->children.empty());
}

TEST_F(ElementDialogs, InsertedChildIsADivAtTheParentsCornerSelectedAloneAndOneUndoRemovesIt)
{
    // The parent is a list item on purpose: the child must be a plain div whatever the kind of its
    // parent.
    CElemeBaseAttrModel* parent = AddBox(nullptr, 20, 30, 200, 200, ElemeKind::Li);
    Select({parent});
    ScriptedPrompts prompts;
    CNDialogInsertChildEleme dialog;
    // The fields are left as the dialog offers them, which is where the 100 x 100 checked below
    // comes from.
    EXPECT_EQ(Run<CNDialogInsertChildEleme>(dialog, [](CNDialogInsertChildEleme&) {}), os::IDOK);
    ASSERT_EQ(parent->children.size(), 1u);
    CElemeBaseAttrModel* child = parent->children.front();
    EXPECT_EQ(child->kind, ElemeKind::Div);
    EXPECT_EQ(BoxIn(*child, *parent), (Box{0, 0, 100, 100}));
    // The parent was selected before; the child takes its place rather than joining it.
    EXPECT_EQ(Selection().GetCount(), 1);
    EXPECT_EQ(Selection().GetFirst(), child);
    // The parent is unfolded in the layer pane so that the new child can be seen there. The last
    // notice carries the parent's id for the same purpose.
    EXPECT_TRUE(parent->layerExpanded);
    // The order matters: the tree is rebuilt first and the parent expanded last, once the pane can
    // know of the child.
    EXPECT_EQ(hub_.ids, (std::vector<int>{kNotifyTreeChanged, kNotifyElementMoved, kNotifyChildInserted}));
    EXPECT_EQ(hub_.expanded, parent->GetId());
    EXPECT_NE(View().GetTitle().find(L'*'), std::wstring::npos);
    EXPECT_EQ(Undo(), 1);
    EXPECT_TRUE(parent->children.empty());
}

TEST_F(ElementDialogs, TagNameUnchangedClosesWithTwoAndANewOneIsStoredWithoutAnUndoStep)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    Select({element});
    // Three ways of not changing the name: the present tag with blanks and capitals, nothing at
    // all, and the tag itself. All of them close with IDCANCEL, whose value is 2.
    for (const wchar_t* same : {L" DIV ", L"", L"div"}) {
        ScriptedPrompts prompts;
        CNDialogChangeElemeName dialog;
        EXPECT_EQ(Run<CNDialogChangeElemeName>(dialog, [&](CNDialogChangeElemeName& d) { d.GetEdit()->SetText(same, false); }),
                  os::IDCANCEL);
        // An empty list shows that the dialog closed without asking; a refusal would have left a
        // message here.
        EXPECT_TRUE(prompts.Texts().empty());
    }
    {
        // The constructor argument sets the answer to the question, here Cancel, without queueing
        // it.
        ScriptedPrompts prompts(os::PromptAnswer::Cancel);
        CNDialogChangeElemeName dialog;
        bool open = false;
        Run<CNDialogChangeElemeName>(dialog, [&](CNDialogChangeElemeName& d) { d.GetEdit()->SetText(L"section", false); },
                                     &open);
        EXPECT_TRUE(open);
        EXPECT_TRUE(element->customTag.empty());
    }
    ScriptedPrompts prompts;
    CNDialogChangeElemeName dialog;
    EXPECT_EQ(Run<CNDialogChangeElemeName>(dialog, [&](CNDialogChangeElemeName& d) { d.GetEdit()->SetText(L" section ", false); }),
              os::IDOK);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"确定要修改元素名称？"});
    // The blanks around the name are cut off. The new tag is kept next to the kind, which stays
    // Div, so the element still behaves as a div.
    EXPECT_EQ(element->customTag, L"section");
    EXPECT_EQ(element->kind, ElemeKind::Div);
    // The layer pane relabels the element with its new tag.
    EXPECT_EQ(hub_.ids, std::vector<int>{kNotifyElementRenamed});
    EXPECT_EQ(hub_.renamed, element->GetId());
    EXPECT_NE(View().GetTitle().find(L'*'), std::wstring::npos);
    // The title shows the page as changed, yet the history index remains -1: renaming the tag
    // cannot be undone with a step of its own.
    EXPECT_EQ(View().GetHistory().GetCurrentIndex(), -1);
}

// ---- Attributes ----

class AttributeDialogs : public ElementDialogs {
protected:
    // Answers the next name/value dialog with these texts (OK pressed).
    void AnswerKeyValue(const std::wstring& name, const std::wstring& value)
    {
        // Must be called before the command that opens the dialog, because that command blocks
        // until the nested dialog is closed. The texts are captured by value since the lambda runs
        // after AnswerKeyValue has returned.
        harness_.WhenIdle(
            [this, name, value] {
                // Copied now, as the dialog with its suggestions is gone by the time the test
                // looks at them.
                offered_ = keyValue_->GetNameSuggestions();
                keyValue_->GetNameEdit()->SetText(name, false);
                keyValue_->GetValueArea()->SetText(value);
                // Sends the OK command straight to the dialog instead of clicking the button, so
                // no mouse position is involved.
                os::SendMessage(keyValue_->m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            },
            [this] {
                // Waits for a name/value dialog to become the active window; while the attribute
                // dialog itself is active the cast gives null.
                return (keyValue_ = dynamic_cast<CNDialogKeyValue*>(os::CWnd::FromHandlePermanent(harness_.Active())));
            });
    }
    // Delivers a menu command as the popup would after a choice, without opening the popup.
    void Command(CNDialogEelemAttr& dialog, int id) { os::SendMessage(dialog.m_hWnd, CUIMenuOwner::kExecuteMessage, id, 0); }
    // Right-clicks the grid at a row (or below the rows with -1).
    void RightClick(CNDialogEelemAttr& dialog, int row)
    {
        CGridViewWnd& grid = dialog.GetGrid();
        // Rows start below the header. Row 1 is hit at header + one row height + 5, just inside
        // the row; a negative row aims 20 pixels below the last one, in the empty part of the
        // grid.
        const int y = int(grid.GetHeaderHeight()) +
                      (row < 0 ? grid.GetRowHeight() * grid.GetRowCount() + 20 : grid.GetRowHeight() * row + 5);
        harness_.Click(grid.m_hWnd, os::POINT{60, y}, os::MouseButton::Right);
    }
    // Dismisses the popup as a click elsewhere does.
    void CloseMenu(CNDialogEelemAttr& dialog) { harness_.ClickAt(harness_.ScreenPoint(dialog.m_hWnd, os::POINT{5, 5})); }
    // Asks the dialog for a menu entry's state with the query message and returns the enabled flag
    // it wrote. The tests ask while the popup is open, since the answer depends on where the right
    // click landed.
    int Enabled(CNDialogEelemAttr& dialog, int id)
    {
        CUIMenuItemState state;
        os::SendMessage(dialog.m_hWnd, CUIMenuOwner::kQueryMessage, id, os::LPARAM(&state));
        return state.enabled;
    }

    // Set by the condition in AnswerKeyValue and used by its action. It points to a dialog that
    // exists only while the nested dialog runs.
    CNDialogKeyValue* keyValue_ = nullptr;
    std::vector<std::wstring> offered_;
};

TEST_F(AttributeDialogs, NoAttributesAndNoRowsClosesWithTwo)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    CNDialogEelemAttr dialog(element);
    // With no rows before or after there is no change to store, so OK closes with IDCANCEL and no
    // step is recorded.
    EXPECT_EQ(Run<CNDialogEelemAttr>(dialog, [](CNDialogEelemAttr& d) { EXPECT_EQ(d.GetGrid().GetRowCount(), 0); }),
              os::IDCANCEL);
    EXPECT_EQ(View().GetHistory().GetCurrentIndex(), -1);
}

TEST_F(AttributeDialogs, AnAddedRowIsTrimmedLowerCasedAndStoredAsOneStep)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100, ElemeKind::Link);
    CNDialogEelemAttr dialog(element);
    EXPECT_EQ(Run<CNDialogEelemAttr>(dialog,
                                     [&](CNDialogEelemAttr& d) {
                                         // The outer blanks are to be removed, but the two blanks
                                         // inside the value must survive: " a  b.html " is stored
                                         // as "a  b.html".
                                         AnswerKeyValue(L" HREF ", L" a  b.html ");
                                         Command(d, CGridItemMenu::kAdd);
                                     }),
              os::IDOK);
    // The suggestions offered in the nested dialog are those for a link, so the element's kind is
    // passed on to it.
    EXPECT_EQ(offered_, (std::vector<std::wstring>{L"title", L"target", L"href"}));
    EXPECT_EQ(element->attributes, (std::map<std::wstring, std::wstring>{{L"href", L"a  b.html"}}));
    EXPECT_NE(View().GetTitle().find(L'*'), std::wstring::npos);
    // All the attribute changes of one visit to the dialog are one step, and undo restores the
    // empty map.
    EXPECT_EQ(Undo(), 1);
    EXPECT_TRUE(element->attributes.empty());
}

TEST_F(AttributeDialogs, BelowTheLastRowOnlyAddIsOffered)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    element->attributes = {{L"title", L"t"}};
    CNDialogEelemAttr dialog(element);
    std::vector<int> onRow;
    std::vector<int> below;
    Run<CNDialogEelemAttr>(dialog, [&](CNDialogEelemAttr& d) {
        RightClick(d, 0);
        // Add, edit and delete can all be used on a row. Below the rows just the first id stays
        // enabled, as there is no row for the others to act on.
        onRow = {Enabled(d, 1), Enabled(d, 2), Enabled(d, 3)};
        // The popup has to be gone before the next right click, or that click would go to closing
        // it.
        CloseMenu(d);
        RightClick(d, -1);
        below = {Enabled(d, 1), Enabled(d, 2), Enabled(d, 3)};
        CloseMenu(d);
    });
    EXPECT_EQ(onRow, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(below, (std::vector<int>{1, 0, 0}));
}

TEST_F(AttributeDialogs, RowsThatGiveTheSameMapCloseWithTwoAndAnEditKeepingTheTextRunIsSaved)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    // The map is sorted by name, so "alt" is row 0 and "titl" row 1, the row used below.
    element->attributes = {{L"alt", L"a"}, {L"titl", L"ex"}};
    {
        // Deleted and added back: the same map.
        ScriptedPrompts prompts;
        CNDialogEelemAttr dialog(element);
        EXPECT_EQ(Run<CNDialogEelemAttr>(dialog,
                                         [&](CNDialogEelemAttr& d) {
                                             // The right click makes row 1 the current one; the
                                             // delete command that follows carries no row number.
                                             RightClick(d, 1);
                                             CloseMenu(d);
                                             Command(d, CGridItemMenu::kDelete);
                                             AnswerKeyValue(L"titl", L"ex");
                                             Command(d, CGridItemMenu::kAdd);
                                         }),
                  os::IDCANCEL);
        // Deleting a row asks first. Adding it back and pressing OK bring no further question,
        // because the resulting map equals the stored one.
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"确定要删除节点属性？"});
    }
    // "titl"="ex" becomes "title"="x": the names and values run together
    // are the same, the map is not.
    CNDialogEelemAttr dialog(element);
    // Names and values strung together give "altatitlex" before and after the edit, so comparing
    // such a string would miss the change. Names and values have to be compared as pairs.
    EXPECT_EQ(Run<CNDialogEelemAttr>(dialog,
                                     [&](CNDialogEelemAttr& d) {
                                         RightClick(d, 1);
                                         CloseMenu(d);
                                         AnswerKeyValue(L"title", L"x");
                                         Command(d, CGridItemMenu::kEdit);
                                     }),
              os::IDOK);
    EXPECT_EQ(element->attributes, (std::map<std::wstring, std::wstring>{{L"alt", L"a"}, {L"title", L"x"}}));
}

TEST_F(AttributeDialogs, TwoRowsOfOneNameStoreTheFirst)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    CNDialogEelemAttr dialog(element);
    EXPECT_EQ(Run<CNDialogEelemAttr>(dialog,
                                     [&](CNDialogEelemAttr& d) {
                                         AnswerKeyValue(L"title", L"first");
                                         Command(d, CGridItemMenu::kAdd);
                                         // Once lower-cased this is the same name as the first
                                         // row. The rows may stand side by side in the grid, but
                                         // the map holds one value for each name, and the earlier
                                         // row wins.
                                         AnswerKeyValue(L"Title", L"second");
                                         Command(d, CGridItemMenu::kAdd);
                                     }),
              os::IDOK);
    EXPECT_EQ(element->attributes, (std::map<std::wstring, std::wstring>{{L"title", L"first"}}));
}

// Tests the static list alone, without a dialog. The title is suggested for all of these kinds and
// comes first; the rest depends on the kind.
TEST_F(AttributeDialogs, SuggestionsFollowTheKind)
{
    const struct {
        int kind;
        std::vector<std::wstring> names;
    } cases[] = {
        {ElemeKind::Image, {L"title", L"alt"}},
        {ElemeKind::Link, {L"title", L"target", L"href"}},
        {ElemeKind::TextInput, {L"title", L"name", L"value"}},
        {ElemeKind::Div, {L"title"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CNDialogEelemAttr::CollectNameSuggestions(c.kind), c.names) << c.kind;
}

TEST_F(AttributeDialogs, CtrlPOpensTheDialogOfTheLastSelectedElement)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    Key('P', true);  // nothing selected: nothing opens
    Select({element});
    CNDialogEelemAttr* opened = nullptr;
    harness_.WhenIdle(
        [&] { opened->EndDialog(os::IDCANCEL); },
        [&] { return (opened = dynamic_cast<CNDialogEelemAttr*>(os::CWnd::FromHandlePermanent(harness_.Active()))); });
    // Returns after the dialog has been closed by the queued action, so opened can be checked
    // right away.
    Key('P', true);
    EXPECT_NE(opened, nullptr);
}

TEST_F(ElementDialogs, KeyValueNeedsANameAndCountsOnlyRealChanges)
{
    const struct {
        const wchar_t* name;
        const wchar_t* value;
        // The dialog starts with "title" and "v". Its comparison respects case, so "Title" counts
        // as a change here; lower-casing is the task of the attribute dialog that calls it.
        int result;  // 0: refused, still open
    } cases[] = {
        {L"", L"v", 0},
        {L"title", L"v", os::IDCANCEL},
        {L"Title", L"v", os::IDOK},
        {L"title", L"w", os::IDOK},
    };
    for (const auto& c : cases) {
        ScriptedPrompts prompts;
        CNDialogKeyValue dialog(L"title", L"v");
        bool open = false;
        bool focusedName = false;
        const int result = Run<CNDialogKeyValue>(
            dialog,
            [&](CNDialogKeyValue& d) {
                d.GetNameEdit()->SetText(c.name, false);
                d.GetValueArea()->SetText(c.value);
            },
            &open, [&](CNDialogKeyValue& d) { focusedName = FocusIn(d.GetNameEdit()->m_hWnd, os::GetFocus()); });
        if (c.result == 0) {
            EXPECT_TRUE(open);
            EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"请填写名称！"});
            EXPECT_TRUE(focusedName);
            continue;
        }
        EXPECT_EQ(result, c.result) << os::ToUtf8(c.name);
        // Without a real change the dialog keeps the name it was given; after OK it returns the
        // text as typed.
        EXPECT_EQ(dialog.GetName(), c.result == os::IDOK ? c.name : L"title");
    }
}

// ---- View size and template size ----

TEST(AnchorShift, NineCellsAndTruncationTowardZero)
{
    // Cells are numbered row by row from the top left. The column sets the horizontal shift and
    // the row the vertical one: none, half or all of the growth. Half of 101 is 50, so cell 5, in
    // the last column of the middle row, gives {101, 50}.
    const std::pair<int, int> grow[] = {{0, 0}, {50, 0}, {101, 0}, {0, 50}, {50, 50}, {101, 50}, {0, 101}, {50, 101}, {101, 101}};
    for (int cell = 0; cell < 9; ++cell)
        EXPECT_EQ(CNDialogAdjustmentView::AnchorShift(cell, 101, 101), grow[cell]) << cell;
    // When the page shrinks, half of -101 is -50 and not -51, the same size of step as when it
    // grows. Rounding down with a shift would give -51.
    EXPECT_EQ(CNDialogAdjustmentView::AnchorShift(4, -101, -101), std::make_pair(-50, -50));
}

class ViewSize : public ElementDialogs {
protected:
    // Opens the dialog with these sizes, picks one of the nine anchor cells, 0 to 8, and returns
    // the result of pressing OK.
    int Resize(const wchar_t* width, const wchar_t* height, int cell, bool* open = nullptr)
    {
        CNDialogAdjustmentView dialog;
        return Run<CNDialogAdjustmentView>(
            dialog,
            [&](CNDialogAdjustmentView& d) {
                d.GetWidthBox()->ValueEdit().SetText(width, false);
                d.GetHeightBox()->ValueEdit().SetText(height, false);
                os::RECT r{};
                os::GetClientRect(d.GetAnchor()->m_hWnd, &r);
                // Clicks 5 pixels inside the cell: the remainder by 3 gives the column, the
                // quotient the row. Cell 4 lies at one third of the width and one third of the
                // height, plus 5.
                harness_.Click(d.GetAnchor()->m_hWnd,
                               os::POINT{(cell % 3) * r.right / 3 + 5, (cell / 3) * r.bottom / 3 + 5});
            },
            open);
    }
};

TEST_F(ViewSize, SizesBelowOneHundredOrNotWholeAreRefusedInThePlainBox)
{
    const struct {
        const wchar_t* width;
        const wchar_t* height;
        const wchar_t* text;
    } cases[] = {
        {L"99", L"800", L"无效宽度"}, {L"", L"800", L"无效宽度"}, {L"100.5", L"800", L"无效宽度"},
        {L"99999999999", L"800", L"无效宽度"}, {L"1000", L"99", L"无效高度"}, {L"1000", L"", L"无效高度"},
    };
    for (const auto& c : cases) {
        ScriptedPrompts prompts;
        bool open = false;
        Resize(c.width, c.height, 0, &open);
        EXPECT_TRUE(open);
        ASSERT_EQ(prompts.Asked().size(), 1u);
        EXPECT_EQ(prompts.Asked()[0].text, c.text);
        // These messages use the plain prompt style, so the whole record is checked and not just
        // its text.
        EXPECT_EQ(prompts.Asked()[0].style, os::PromptStyle::Plain);
    }
    // After all six refusals the page still has its starting width of 1000.
    EXPECT_EQ(View().GetPageData().width, 1000);
    EXPECT_EQ(View().GetHistory().GetCurrentIndex(), -1);
}

TEST_F(ViewSize, UnchangedSizesCloseWithOneWithoutQuestionOrStep)
{
    ScriptedPrompts prompts;
    // The sizes are those the page already has. Choosing the centre anchor alone is no change,
    // since a growth of 0 shifts nothing.
    EXPECT_EQ(Resize(L"1000", L"800", 4), os::IDOK);
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_EQ(View().GetHistory().GetCurrentIndex(), -1);
}

TEST_F(ViewSize, TheCentreAnchorMovesElementsAndGuidesByHalfAndOneUndoRestoresAll)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    // A vertical guide, one pixel wide and as high as the page, placed so that its shift can be
    // seen.
    View().GetGuides().AddStored({CStoredGuide{{200, 0, 201, 800}, 1}});
    // Taken as a copy, because the stored guide is about to change.
    const CIntRect guideBefore = View().GetGuides().GetStored().front().band;
    ScriptedPrompts prompts;
    // Both sides grow by 101, from 1000 x 800, and the centre anchor shifts the content by 101 / 2
    // = 50 each way.
    EXPECT_EQ(Resize(L"1101", L"901", 4), os::IDOK);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"确定要修改视图大小？"});
    EXPECT_EQ(View().GetPageData().width, 1101);
    EXPECT_EQ(View().GetPageData().height, 901);
    // 20 + 50 across and, on the next line, 30 + 50 down.
    EXPECT_EQ(element->GetLeft(), 70);
    EXPECT_EQ(element->GetTop(), 80);
    const CIntRect guideMoved = View().GetGuides().GetStored().front().band;
    // A guide runs along one axis, so a shift across it is what counts; the test accepts the move
    // on either one.
    EXPECT_TRUE(guideMoved.left == guideBefore.left + 50 || guideMoved.top == guideBefore.top + 50);
    // Page size, element positions and guides come back together with a single undo.
    EXPECT_EQ(Undo(), 1);
    EXPECT_EQ(View().GetPageData().width, 1000);
    EXPECT_EQ(View().GetPageData().height, 800);
    EXPECT_EQ(element->GetLeft(), 20);
    EXPECT_EQ(element->GetTop(), 30);
    const CIntRect guideBack = View().GetGuides().GetStored().front().band;
    EXPECT_EQ(std::make_pair(guideBack.left, guideBack.top), std::make_pair(guideBefore.left, guideBefore.top));
}

class TemplateSize : public ElementDialogs {
protected:
    int Set(bool width, bool height, bool* open = nullptr)
    {
        CNDialogTemplateSize dialog;
        return Run<CNDialogTemplateSize>(
            dialog,
            [&](CNDialogTemplateSize& d) {
                // Entry 0 of each selector lets the size be changed and entry 1 locks it, so true
                // stands for resizable.
                d.GetWidthSelector()->SetSelected(width ? 0 : 1, true, false);
                d.GetHeightSelector()->SetSelected(height ? 0 : 1, true, false);
            },
            open);
    }
};

TEST_F(TemplateSize, FixedPixelsMayBeLockedAndLooseSizesMayNot)
{
    CElemeBaseAttrModel* root = AddBox(nullptr, 0, 0, 100, 100);
    {
        ScriptedPrompts prompts;
        // The new box is resizable both ways, so this asks for what is already set: the dialog
        // closes with IDCANCEL and puts no question.
        EXPECT_EQ(Set(true, true), os::IDCANCEL);
        EXPECT_TRUE(prompts.Texts().empty());
    }
    {
        ScriptedPrompts prompts;
        EXPECT_EQ(Set(false, true), os::IDOK);
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"确定要设置模板宽高？"});
        EXPECT_FALSE(root->widthResizable);
        EXPECT_TRUE(root->heightResizable);
        EXPECT_NE(View().GetTitle().find(L'*'), std::wstring::npos);
    }
    // Undoes the lock from the block above, so that locking the width is a real change again.
    root->widthResizable = true;
    // Neither unit gives a fixed number of pixels, and a size that is not fixed cannot be locked.
    root->width.unit = UnitCode::Max;
    root->height.unit = UnitCode::Auto;
    for (const auto& [width, text] : {std::pair{false, L"当前模板元素\"宽度\"不固定，不能设置当前值!"},
                                      std::pair{true, L"当前模板元素\"高度\"不固定，不能设置当前值!"}}) {
        ScriptedPrompts prompts;
        bool open = false;
        // Locks one side at a time: the first pass the width, the second the height, and each must
        // be refused with the message naming that side.
        Set(width, !width, &open);
        EXPECT_TRUE(open);
        EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{text});
    }
    // Even the accepted change above left no undo step, though it marked the page as changed.
    EXPECT_EQ(View().GetHistory().GetCurrentIndex(), -1);
}

// ---- Font viewer ----

TEST(FontRows, OwnInheritedAndUnsetMarks)
{
    CFontStyle effective;
    effective.family = L"宋体";
    effective.size = 9;
    effective.weight = FontWeight::Bold;
    // -1 stands for an italic flag that is not set; its row must then show an empty value and
    // neither mark.
    effective.italic = -1;
    // A null own style means the element sets nothing itself, so values that exist are marked as
    // inherited. A row holds the name, the value, the own mark and the inherited mark.
    const std::vector<FontViewRow> inherited = CNDialogElemeFont::BuildRows(nullptr, effective);
    EXPECT_EQ(inherited[0], (FontViewRow{L"名称", L"宋体", L"否", L"是"}));
    // The size is padded on the left to two places, so 9 is shown with a leading blank.
    EXPECT_EQ(inherited[1], (FontViewRow{L"大小", L" 9", L"否", L"是"}));
    // The colour is compared with itself, so this line tests the two marks and leaves the text of
    // the value open.
    EXPECT_EQ(inherited[2], (FontViewRow{L"颜色", inherited[2].value, L"否", L"否"}));
    EXPECT_EQ(inherited[4], (FontViewRow{L"粗体", L"bold", L"否", L"是"}));
    EXPECT_EQ(inherited[5], (FontViewRow{L"斜体", L"", L"否", L"否"}));
    for (const FontViewRow& row : inherited)
        EXPECT_EQ(row.own, L"否") << os::ToUtf8(row.name);

    CFontStyle own;
    own.size = 9;
    const std::vector<FontViewRow> mixed = CNDialogElemeFont::BuildRows(&own, effective);
    // The element's own size equals the effective one. It still counts as its own and not as
    // inherited, so the marks follow from what is set and not from comparing values.
    EXPECT_EQ(mixed[1], (FontViewRow{L"大小", L" 9", L"是", L"否"}));
    EXPECT_EQ(mixed[0], (FontViewRow{L"名称", L"宋体", L"否", L"是"}));
}

TEST_F(ElementDialogs, TheFontCommandsShowTheElementAndThePageForms)
{
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    Select({element});
    CNDialogElemeFont elementDialog(element);
    Run<CNDialogElemeFont>(elementDialog, [](CNDialogElemeFont& d) { EXPECT_EQ(d.GetGrid().GetRowCount(), 7); });
    // The rows outlive the window: they can be read from the dialog object after RunModal has
    // returned.
    EXPECT_EQ(elementDialog.GetRows().size(), 7u);
    // Given the view instead of an element, the same dialog shows the fonts of the page.
    CNDialogElemeFont pageDialog(&View());
    Run<CNDialogElemeFont>(pageDialog, [](CNDialogElemeFont&) {});
    ASSERT_EQ(pageDialog.GetRows().size(), 7u);
    // An element that was not placed on a page. The dialog still opens and closes, but has no rows
    // to show.
    CElemeBaseAttrModel orphan;
    CNDialogElemeFont empty(&orphan);
    Run<CNDialogElemeFont>(empty, [](CNDialogElemeFont&) {});
    EXPECT_TRUE(empty.GetRows().empty());
}

}

namespace element_dialogs_test {

// ---- What the saved page carries ----

const char kPieceProbe[] = R"(<script type="text/javascript">
var host = document.getElementById('host');
var h = host.getBoundingClientRect();
var out = [];
for (var i = 0; i < host.children.length; ++i) {
  var r = host.children[i].getBoundingClientRect();
  out.push((r.left - h.left) + ',' + (r.top - h.top) + ',' + r.width + ',' + r.height);
}
var pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = out.join(';');
document.body.appendChild(pre);
</script>
)";

// Reads the bytes as they are, with no line-end conversion. A file that cannot be opened gives an
// empty string, which the callers' checks for expected content then reject.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ElementDialogs, ChromiumPlacesTheSavedColumnsWhereTheSplitPutThem)
{
    SITE_REQUIRE_TOOL("chromium");
    SITE_REQUIRE_TOOL("php");
    CElemeBaseAttrModel* element = AddBox(nullptr, 20, 30, 100, 100);
    // The probe script looks the element up by this id in the saved page.
    element->htmlId = L"host";
    Select({element});
    {
        ScriptedPrompts prompts;
        CNDialogSplit dialog;
        ASSERT_EQ(Run<CNDialogSplit>(dialog, [&](CNDialogSplit& d) { Choose(d.Vertical(), L"3", L"0", harness_); }),
                  os::IDOK);
    }
    ScriptedPrompts prompts;
    // Ctrl+S saves the page, which writes the HTML that is read next.
    Key('S', true);
    const fs::path html = os::ResolveWinPath(WinPath("HTML"));
    std::string page = ReadText(html / "page.html");
    ASSERT_NE(page.find("</body>"), std::string::npos);
    // Inserted before the last closing body tag, so the host and its columns exist by the time the
    // script runs.
    page.insert(page.rfind("</body>"), kPieceProbe);
    // Goes beside page.html, so relative links in the page still resolve, and the saved file
    // itself stays as it was written.
    tavrotest::WriteFileBytes(html / "probe.html", page);
    tavrotest::PhpServer server(html);
    ASSERT_TRUE(server.Ready());
    // The DOM is dumped after the script has run, so the measurements come back as text inside the
    // probe element. The window has the size of the page, 1000 x 800.
    const std::string dom = tavrotest::RunChromium(Folder(), "--window-size=1000,800 --dump-dom", server.Url("/probe.html"));
    std::smatch pre;
    ASSERT_TRUE(std::regex_search(dom, pre, std::regex("<pre id=\"probe\">([^<]*)</pre>"))) << dom;
    const std::string text = pre[1];
    std::vector<double> lefts;
    // Left, top, width and height of one child, with left and top taken relative to the host.
    // Fractions and minus signs are allowed, as browser rectangles are not whole numbers.
    const std::regex item("([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)");
    for (std::sregex_iterator m(text.begin(), text.end(), item), end; m != end; ++m) {
        // The first number is the left edge; the fourth, checked below, is the height, which must
        // fill the 100 pixels of the host.
        lefts.push_back(std::stod((*m)[1]));
        EXPECT_NEAR(std::stod((*m)[4]), 100, 1) << text;
    }
    ASSERT_EQ(lefts.size(), 3u) << text;
    // Three equal columns of 100 pixels start at 0, 33 and 66. One pixel of tolerance leaves room
    // for rounding in the browser.
    EXPECT_NEAR(lefts[0], 0, 1);
    EXPECT_NEAR(lefts[1], 33, 1);
    EXPECT_NEAR(lefts[2], 66, 1);
}

TEST_F(AttributeDialogs, TheSavedPageCarriesTheTagAndTheAttribute)
{
    SITE_REQUIRE_TOOL("tidy");
    CElemeBaseAttrModel* link = AddBox(nullptr, 20, 30, 100, 40, ElemeKind::Link);
    CElemeBaseAttrModel* box = AddBox(nullptr, 20, 200, 100, 100);
    {
        CNDialogEelemAttr dialog(link);
        // The name and value are entered with blanks and capitals, so the saved file also shows
        // that the cleaned-up form is what gets written.
        ASSERT_EQ(Run<CNDialogEelemAttr>(dialog,
                                         [&](CNDialogEelemAttr& d) {
                                             AnswerKeyValue(L" HREF ", L" a.html ");
                                             Command(d, CGridItemMenu::kAdd);
                                         }),
                  os::IDOK);
    }
    Select({box});
    {
        ScriptedPrompts prompts;
        CNDialogChangeElemeName dialog;
        ASSERT_EQ(Run<CNDialogChangeElemeName>(dialog, [](CNDialogChangeElemeName& d) { d.GetEdit()->SetText(L"section", false); }),
                  os::IDOK);
    }
    ScriptedPrompts prompts;
    Key('S', true);
    const fs::path page = os::ResolveWinPath(WinPath("HTML/page.html"));
    const std::string html = ReadText(page);
    // The page writer roots a relative link at the site ("/a.html").
    EXPECT_TRUE(std::regex_search(html, std::regex("<a [^>]*href=\"/?a\\.html\""))) << html;
    EXPECT_NE(html.find("<section"), std::string::npos) << html;
    int status = 0;
    // With -e tidy reports problems without printing the page. Its report goes to the error
    // stream, hence the redirection into the text that is searched.
    const std::string report = tavrotest::RunTool("tidy -q -e '" + page.string() + "' 2>&1", &status);
    // Only the word "Error" in the report fails the test; warnings are let through.
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
}

}
