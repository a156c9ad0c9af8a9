// An element's CSS transitions as the header bar's "过渡" opens them over
// the running main window: adding, editing, deleting and confirming, the
// properties offered by positioning, the times read, and a picture.
#include "support/MainWindowRun.h"
#include "ActiveDialog.h"
#include "PlacedBox.h"

#include <algorithm>

#include "canvas/CPageView.h"
#include "editors/animation/CNDialogTransition.h"
#include "editors/animation/CNDialogTransitionAdd.h"
#include "editors/dynamic/EventDialogServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITxtIcoButtom.h"
#include "uikit/docking/CUIMenuOwner.h"

namespace transition_dialogs_test {

// Advanced on the harness clock before a click, so that it stands well apart from the click before
// it.
constexpr std::uint64_t kApartMs = 1000;

// The division drops a half pixel: edges 10 and 111 give 60. The result is in the same coordinates
// as the rectangle.
os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

using tavrotest::ActiveDialog;

// Reads a protected member of any dialog without creating an EndedFlag. Naming it through the
// derived struct passes the access check, while the pointer has the base class's type and so
// applies to every CDialogEx.
struct EndedFlag : os::CDialogEx {
    static bool Of(const os::CDialogEx& dialog) { return dialog.*(&EndedFlag::ended_); }
};

// Times are kept as text so that a test can type something that is no number. The tests fill the
// fields by position, so their order matters.
struct Typed {
    std::wstring title;
    std::wstring property;
    std::wstring duration;
    std::wstring function;
    std::wstring delay;
};

// The two flags carry results out of steps that run while a dialog is open, so that tests can
// check them after the helper returns.
class TransitionDialogsTest : public tavrotest::MainWindowFixture {
protected:
    CPageView& OpenPage(CTAVROSoftDlg& window, bool positioned)
    {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{L"page.qel"});
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project_->PagePath(L"page.qel");
        page->name = L"page.qel";
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        // The current view is fetched only once the document is open and the messages are handled;
        // the box is then placed on it.
        CPageView& view = *TheApp().GetCurrentView();
        div_ = tavrotest::PlaceBox(view, {.elementId = L"0123456789abcdef0123456789ab6001",
                                          .left = 40,
                                          .top = 40,
                                          .width = 200,
                                          .height = 60,
                                          .rowId = L"row1",
                                          .htmlId = L"box"});
        // Decides whether the add dialog offers left, top, right and bottom.
        div_->positioned = positioned ? 1 : 0;
        view.GetSelection().Add(div_, false);
        // The header must see the new selection, because OpenTransitions expects its item to be
        // enabled.
        window.GetHead().RefreshItemStates();
        harness.Pump();
        return view;
    }

    // Clicks "过渡" on the header bar; the step runs in the list dialog,
    // which then gets OK (and Cancel when that left it open).
    void OpenTransitions(CTAVROSoftDlg& window, const std::function<void(CNDialogTransition&)>& step)
    {
        // Queued before the click that opens the dialog, since the step has to run while the
        // dialog is up. The condition holds it back until the list dialog is the active one.
        harness.WhenIdle(
            [&] {
                CNDialogTransition& dialog = *ActiveDialog<CNDialogTransition>();
                step(dialog);
                // A step may close the dialog itself, as the picture test does; there is no OK
                // button left to click then.
                if (EndedFlag::Of(dialog))
                    return;
                harness.Advance(kApartMs);
                harness.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
                // Still open after OK means that the dialog refused. It is then cancelled so that
                // the run can go on, and the flag tells the test.
                stillOpen_ = !EndedFlag::Of(dialog);
                if (stillOpen_)
                    os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
            },
            [] { return ActiveDialog<CNDialogTransition>() != nullptr; });
        // Runs before the step queued above, so it clears the last run's answer without wiping the
        // new one.
        stillOpen_ = false;
        CUIHead& head = window.GetHead();
        const CUIHead::ItemPlace place = CUIHead::PlaceOf(CUIHead::kItemTransition);
        CUITxtIcoButtom& strip = head.Strip(place.strip);
        EXPECT_TRUE(head.IsItemEnabled(CUIHead::kItemTransition));
        harness.Advance(kApartMs);
        harness.Click(strip.m_hWnd, Centre(strip.GetItem(place.index)->rect));
        harness.Pump();
        // A dialog that never opened would leave the step waiting and its checks unrun; this turns
        // that into a failure.
        EXPECT_EQ(harness.PendingSteps(), 0u);
    }

    // Runs the popup's command; an add or edit dialog it opens gets the
    // texts (null: untouched) and OK, then Cancel when still open.
    void Command(CNDialogTransition& list, CGridItemMenu::Command command, int row, const Typed* typed,
                 const std::function<void(CNDialogTransitionAdd&)>& look = {})
    {
        // A row number aims at that row and -1 at the empty space below the last one. With a 30
        // pixel header and 25 pixel rows, row 1 is clicked at 30 + 25 + 5 = 60, and an add over
        // two rows at 30 + 50 + 20 = 100.
        if (row >= 0 || command == CGridItemMenu::kAdd) {
            CGridViewWnd& grid = list.Grid();
            const int y = int(grid.GetHeaderHeight()) +
                          (row < 0 ? grid.GetRowHeight() * grid.GetRowCount() + 20 : grid.GetRowHeight() * row + 5);
            harness.Advance(kApartMs);
            // The right click tells the grid which row is meant. The command is not picked from
            // the popup but sent as a message below, so the next click goes to a corner of the
            // list dialog instead.
            harness.Click(grid.m_hWnd, os::POINT{60, y}, os::MouseButton::Right);
            harness.ClickAt(harness.ScreenPoint(list.m_hWnd, os::POINT{5, 5}));
        }
        // Deleting opens no add dialog. A step queued for it would stay pending and fail the count
        // in OpenTransitions.
        if (command != CGridItemMenu::kDelete) {
            // Queued ahead of the message that opens the dialog. What the step refers to outlives
            // it, because that message is sent, not posted, and returns after the dialog has
            // closed.
            harness.WhenIdle(
                [&, typed] {
                    CNDialogTransitionAdd& add = *ActiveDialog<CNDialogTransitionAdd>();
                    // Looks before anything is typed, so it sees the values the dialog starts
                    // with.
                    if (look)
                        look(add);
                    if (typed) {
                        add.GetEdit(CNDialogTransitionAdd::kNameId)->SetText(typed->title, true);
                        add.GetEdit(CNDialogTransitionAdd::kPropertyId)->SetText(typed->property, true);
                        add.GetEdit(CNDialogTransitionAdd::kDurationId)->SetText(typed->duration, true);
                        add.GetEdit(CNDialogTransitionAdd::kFunctionId)->SetText(typed->function, true);
                        add.GetEdit(CNDialogTransitionAdd::kDelayId)->SetText(typed->delay, true);
                    }
                    harness.Advance(kApartMs);
                    harness.Click(add.m_hWnd, Centre(add.OkRect()));
                    // Set by add and edit only; after a delete it still holds the answer of the
                    // command before.
                    addStillOpen_ = !EndedFlag::Of(add);
                    if (addStillOpen_)
                        os::SendMessage(add.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
                },
                [] { return ActiveDialog<CNDialogTransitionAdd>() != nullptr; });
        }
        // Returns once the command is done, including a dialog it opened, so callers can read the
        // grid straight away.
        os::SendMessage(list.m_hWnd, CUIMenuOwner::kExecuteMessage, command, 0);
    }

    // Returns copies of the texts, which stay good when a later command changes the rows. A row
    // with too few cells throws.
    static std::vector<std::wstring> Column(CNDialogTransition& list, size_t column)
    {
        std::vector<std::wstring> texts;
        for (const CGridViewWnd::TR& row : *list.Grid().GetRows())
            texts.push_back(row.cells.at(column).text);
        return texts;
    }
    // The star in the view's title is what marks unsaved changes.
    bool TitleMarked() const { return TheApp().GetCurrentView()->GetTitle().find(L'*') != std::wstring::npos; }
    // Holds the prompts since the start of the test, so the last entry is the newest and an
    // unchanged size means nothing was asked.
    std::vector<std::wstring> Said() const { return prompts_.Texts(); }

    os::TestHarness harness{{1600, 900}};
    std::unique_ptr<tavrotest::PageProject> project_;
    CElemeBaseAttrModel* div_ = nullptr;
    bool stillOpen_ = false;
    bool addStillOpen_ = false;
};

using Texts = std::vector<std::wstring>;

TEST_F(TransitionDialogsTest, AddedTransitionsReplaceTheListAndEditsHitTheRightEntry)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CPageView& view = OpenPage(window, true);
        const Typed fade{L"fade", L"opacity", L"0.5", L"ease", L"0.1"};
        // Both times are odd on purpose: "abc" is taken as 0, while the negative delay is kept as
        // -1.
        const Typed grow{L"grow", L"width", L"abc", L"linear", L"-1"};
        const Typed move{L"move", L"left", L"2", L"ease-in", L"0"};
        std::vector<std::wstring> offeredFunctions;
        std::wstring startFunction;
        std::wstring startProperty;
        OpenTransitions(window, [&](CNDialogTransition& d) {
            Command(d, CGridItemMenu::kAdd, -1, &fade, [&](CNDialogTransitionAdd& add) {
                startProperty = add.GetEdit(CNDialogTransitionAdd::kPropertyId)->GetText();
                startFunction = add.GetEdit(CNDialogTransitionAdd::kFunctionId)->GetText();
                for (const CUIDropOption& option : add.GetEdit(CNDialogTransitionAdd::kFunctionId)->GetOptions())
                    offeredFunctions.push_back(option.text);
            });
            Command(d, CGridItemMenu::kAdd, -1, &grow);
            Command(d, CGridItemMenu::kAdd, -1, &move);
            EXPECT_EQ(Column(d, 0), (Texts{L"fade", L"grow", L"move"}));
            EXPECT_EQ(Column(d, 3), (Texts{L"0.5s", L"0s", L"2s"})) << "a time that is no number reads 0";
            EXPECT_EQ(Column(d, 4), (Texts{L"0.1s", L"-1s", L"0s"}));
            // The middle row goes; editing the last row then edits "move".
            Command(d, CGridItemMenu::kDelete, 1, nullptr);
            EXPECT_EQ(Said().back(), L"确定要删除过渡？");
            const Typed moved{L"move", L"top", L"2", L"ease-in", L"0"};
            // With "grow" gone, "move" has slid from row 2 to row 1. Hitting the wrong entry would
            // show up in the property column, where only this one may turn into "top".
            Command(d, CGridItemMenu::kEdit, 1, &moved);
            EXPECT_EQ(Column(d, 1), (Texts{L"opacity", L"top"}));
        });
        EXPECT_EQ(startProperty, L"");
        EXPECT_EQ(startFunction, L"ease");
        EXPECT_EQ(offeredFunctions, (Texts{L"ease", L"linear", L"ease-in", L"ease-out", L"ease-in-out"}));
        EXPECT_EQ(Said().back(), L"确定要修改过渡？");
        // Checked on the element after OK, so it covers the stored list and not just the grid.
        ASSERT_NE(div_->transitions, nullptr);
        ASSERT_EQ(div_->transitions->size(), 2u);
        EXPECT_EQ(div_->transitions->at(0).property, L"opacity");
        EXPECT_FLOAT_EQ(div_->transitions->at(0).duration, 0.5f);
        EXPECT_EQ(div_->transitions->at(1).title, L"move");
        EXPECT_EQ(div_->transitions->at(1).property, L"top");
        EXPECT_TRUE(TitleMarked());

        // Unchanged: closes silently and leaves the title alone.
        harness.Pump();
        // Takes the star off by hand, so that a star seen after the next run must come from that
        // run.
        view.SetTitle(L"page.qel");
        const size_t asked = Said().size();
        OpenTransitions(window, [&](CNDialogTransition& d) {
            // An edit back to the same values changes nothing.
            Command(d, CGridItemMenu::kEdit, 0, nullptr);
            EXPECT_FALSE(addStillOpen_);
        });
        EXPECT_FALSE(stillOpen_);
        EXPECT_EQ(Said().size(), asked);
        EXPECT_FALSE(TitleMarked());

        // Deleting every entry leaves no list.
        OpenTransitions(window, [&](CNDialogTransition& d) {
            Command(d, CGridItemMenu::kDelete, 0, nullptr);
            // Row 0 again, because the second entry moved up when the first was deleted.
            Command(d, CGridItemMenu::kDelete, 0, nullptr);
            EXPECT_EQ(d.Grid().GetRowCount(), 0);
        });
        // An emptied list is stored as no list at all, not as a list with no entries.
        EXPECT_EQ(div_->transitions, nullptr);
    });
}

TEST_F(TransitionDialogsTest, TheAddDialogRefusesEmptyFieldsAndOffersOffsetsOnlyWhenPositioned)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(window, false);
        // Written straight to the element, since the add dialog would not offer "left" for a box
        // that is not positioned.
        div_->transitions = std::make_unique<std::vector<TransitionRecord>>(
            std::vector<TransitionRecord>{{L"slide", L"left", 1.0f, L"ease", 0.0f}});
        std::vector<std::wstring> offered;
        OpenTransitions(window, [&](CNDialogTransition& d) {
            EXPECT_EQ(Column(d, 1), Texts{L"left"}) << "an existing offset stays listed";
            const Typed noTitle{L"", L"opacity", L"1", L"ease", L"0"};
            Command(d, CGridItemMenu::kAdd, -1, &noTitle, [&](CNDialogTransitionAdd& add) {
                for (const CUIDropOption& option : add.GetEdit(CNDialogTransitionAdd::kPropertyId)->GetOptions())
                    offered.push_back(option.text);
            });
            // A refused dialog stays open until the helper cancels it, so the next command starts
            // from the list again.
            EXPECT_TRUE(addStillOpen_);
            EXPECT_EQ(Said().back(), L"请填写过渡标题");
            const Typed noProperty{L"t", L"", L"1", L"ease", L"0"};
            Command(d, CGridItemMenu::kAdd, -1, &noProperty);
            EXPECT_EQ(Said().back(), L"请填写过渡属性名称");
            // Queued right before the one command whose question it answers. Refusing the save
            // must keep the add dialog open and the grid at its single row.
            prompts_.Queue(os::PromptAnswer::Cancel);
            const Typed whole{L"t", L"color", L"1", L"ease", L"0"};
            Command(d, CGridItemMenu::kAdd, -1, &whole);
            EXPECT_EQ(Said().back(), L"确定要保存！");
            EXPECT_TRUE(addStillOpen_);
            EXPECT_EQ(d.Grid().GetRowCount(), 1);
        });
        // The four offsets make up the difference between the two lists: 38 + 4 = 42.
        EXPECT_EQ(offered.size(), 38u);
        for (const wchar_t* offset : {L"left", L"top", L"right", L"bottom"})
            EXPECT_EQ(std::count(offered.begin(), offered.end(), offset), 0);
        EXPECT_EQ(CNDialogTransitionAdd::OfferedProperties(true).size(), 42u);
        ASSERT_NE(div_->transitions, nullptr);
        // The refused and cancelled adds have left the stored list as it was, even though the list
        // dialog itself got OK.
        EXPECT_EQ(div_->transitions->at(0).property, L"left");
    });
}

TEST_F(TransitionDialogsTest, WithNothingSelectedTheCommandOpensNothing)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CPageView& view = OpenPage(window, true);
        view.GetSelection().Clear(false);
        // The header is brought up to date with the empty selection before the command runs.
        window.GetHead().RefreshItemStates();
        harness.Pump();
        // Runs the command directly. The usual helper expects an enabled item and a dialog, and
        // neither is wanted with nothing selected.
        window.GetHead().RunCommand(kCmdTransition);
        harness.Pump();
        EXPECT_EQ(ActiveDialog<CNDialogTransition>(), nullptr);
    });
}

TEST_F(TransitionDialogsTest, PictureOfTwoTransitions)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(window, true);
        div_->transitions = std::make_unique<std::vector<TransitionRecord>>(std::vector<TransitionRecord>{
            {L"淡入", L"opacity", 0.5f, L"ease", 0.1f}, {L"展开", L"width", 1.25f, L"ease-in-out", 0.0f}});
        OpenTransitions(window, [&](CNDialogTransition& d) {
            // Lets the dialog finish drawing before the screen is compared.
            harness.Pump();
            EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "transitions", {8, 400}));
            // Closes the list from inside the step, so the helper finds it ended and skips its OK
            // click.
            os::SendMessage(d.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
        });
    });
}

}
