// The animation editor over the running main window, opened from the
// header bar's "动画" and the command strip: new animations and their
// names, saving into the element's slot or event map, undo and redo, the
// close rules, and pictures of the editor and of a preview on the canvas.
#include "support/MainWindowRun.h"
#include "ActiveDialog.h"
#include "PlacedBox.h"

#include "canvas/CPageView.h"
#include "editors/animation/CAnimationContainer.h"
#include "editors/animation/CNDialogAnimation.h"
#include "editors/animation/CNDialogAnKeyFrameValues.h"
#include "editors/animation/CNDialogAnimationAdd.h"
#include "editors/dynamic/CNDialogSelectEventName.h"
#include "editors/dynamic/EventDialogServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/animation/AnimPropertyKind.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "shell/CHubPanel.h"
#include "shell/CMainView.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "shell/CUITopSysEnum.h"
#include "shell/CUIToolBar.h"
#include "support/ExternalTools.h"
#include "support/PhpServer.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITxtIcoButtom.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace animation_editor_test {

// Works the animation editor through its toolbar, time line, popup commands and nested dialogs,
// and follows an animation from creation to the element's model and the generated page. OpenPage
// places and selects one div, OpenEditor opens the modal editor on it and closes it after the
// step, and New, ChooseEvent, ClickTrack and Keys edit inside that step. Steps for modal dialogs
// are queued before the action that opens them, because that action returns after the dialog has
// ended. div_ is the element the helpers and tests share, so saves and leftovers of a preview are
// checked on it.
constexpr std::uint64_t kApartMs = 1000;
const wchar_t kDivId[] = L"0123456789abcdef0123456789ab6001";

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

using tavrotest::ActiveDialog;
using Texts = std::vector<std::wstring>;

// Reads a dialog's ended_ flag from outside. Naming the member through this derived type passes
// the access check, yet the pointer's type belongs to the base that declares it, so it applies to
// a dialog that is not an EndedFlag.
struct EndedFlag : os::CDialogEx {
    static bool Of(const os::CDialogEx& dialog) { return dialog.*(&EndedFlag::ended_); }
};

// Stands in for the layer pane on the hub: records the renames it is sent.
class RenameRecorder : public CHubPanel {
public:
    // Copies the text, since the argument is a pointer to the sender's string, and answers 1 to
    // other actions too while ignoring them.
    int OnHubAction(HubAction action, void* argument) override
    {
        if (action == HubAction::RenameSelectedNode && argument)
            renamed.push_back(*static_cast<const std::wstring*>(argument));
        return 1;
    }
    os::HWND HubWindow() const override { return nullptr; }
    Texts renamed;
};

// The kind is looked up from the name, but the number and its CSS text are passed separately and
// have to agree, as 90 and rotate(90.0deg) do.
KeyFrameProperty Value(const wchar_t* name, float value, const wchar_t* css)
{
    KeyFrameProperty property;
    property.name = name;
    property.kind = GetAnimPropertyKind(name);
    property.value.value = value;
    property.valueText = css;
    return property;
}

class AnimationEditorTest : public tavrotest::MainWindowFixture {
protected:
    CPageView& OpenPage(CTAVROSoftDlg& window)
    {
        project_.reset();  // the old project lets go of the current one first
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{L"page.qel"});
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project_->PagePath(L"page.qel");
        page->name = L"page.qel";
        // The main view takes ownership of the page; after the pump the view it opened is the
        // current one.
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        div_ = tavrotest::PlaceBox(view, {.elementId = kDivId,
                                          .left = 60,
                                          .top = 60,
                                          .width = 160,
                                          .height = 60,
                                          .rowId = L"row1",
                                          .htmlId = L"box"});
        div_->positioned = 1;
        // The header's animation item depends on the selection, so the div is selected before the
        // item states are refreshed; OpenEditor checks that the item is enabled.
        view.GetSelection().Add(div_, false);
        window.GetHead().RefreshItemStates();
        harness.Pump();
        return view;
    }

    // Opens the editor with the header bar's "动画"; the step runs in it,
    // then the dialog is closed (answering yes to dropping changes).
    void OpenEditor(CTAVROSoftDlg& window, const std::function<void(CNDialogAnimation&)>& step)
    {
        harness.WhenIdle(
            [&] {
                CNDialogAnimation& dialog = *ActiveDialog<CNDialogAnimation>();
                harness.Pump();
                // A failed ASSERT in a caller's step returns from that step alone, so Close still
                // runs and the modal loop can end.
                step(dialog);
                Close(dialog);
            },
            [] { return ActiveDialog<CNDialogAnimation>() != nullptr; });
        CUIHead& head = window.GetHead();
        const CUIHead::ItemPlace place = CUIHead::PlaceOf(CUIHead::kItemAnimation);
        CUITxtIcoButtom& strip = head.Strip(place.strip);
        EXPECT_TRUE(head.IsItemEnabled(CUIHead::kItemAnimation));
        harness.Advance(kApartMs);
        harness.Click(strip.m_hWnd, Centre(strip.GetItem(place.index)->rect));
        harness.Pump();
        // A step left over would mean that the editor did not open, or that a dialog some step
        // waited for did not appear.
        EXPECT_EQ(harness.PendingSteps(), 0u);
    }
    void Close(CNDialogAnimation& dialog)
    {
        // The step may have closed the dialog itself; a second cancel must not reach it.
        if (EndedFlag::Of(dialog))
            return;
        // Sent rather than posted, so on return the dialog has either ended or refused, and
        // callers can test the flag straight away.
        os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
    }

    // "新建": the step sees the settings dialog, fills the play time, OK.
    void New(CAnimationContainer& editor, const std::function<void(CNDialogAnimationAdd&)>& look = {},
             const std::wstring& timing = L"linear")
    {
        // The look callback sees the dialog as it opened, before the fields are filled, so it can
        // read the proposed name. Later checks rely on the play time of 1: duration 1.0 after a
        // redo, and 1000 ms in the browser.
        harness.WhenIdle(
            [&, look, timing] {
                CNDialogAnimationAdd& add = *ActiveDialog<CNDialogAnimationAdd>();
                if (look)
                    look(add);
                add.GetEdit(CNDialogAnimationAdd::kDurationId)->SetText(L"1", true);
                add.GetEdit(CNDialogAnimationAdd::kTimingId)->SetText(timing, true);
                add.GetEdit(CNDialogAnimationAdd::kCountId)->SetText(L"1", true);
                harness.Advance(kApartMs);
                harness.Click(add.m_hWnd, Centre(add.OkRect()));
                // When OK is refused, the message shows the latest prompt, and the cancel below
                // keeps the modal dialog from holding up the test.
                EXPECT_TRUE(EndedFlag::Of(add)) << (Said().empty() ? std::wstring() : Said().back());
                if (!EndedFlag::Of(add))
                    os::SendMessage(add.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
            },
            [] { return ActiveDialog<CNDialogAnimationAdd>() != nullptr; });
        editor.RunButton(CAnimationContainer::kNew);
    }
    // "事件": picks the event by name.
    void ChooseEvent(CAnimationContainer& editor, const std::wstring& name)
    {
        harness.WhenIdle(
            [&, name] {
                CNDialogSelectEventName& choose = *ActiveDialog<CNDialogSelectEventName>();
                choose.NameEdit()->SetText(name, true);
                harness.Advance(kApartMs);
                harness.Click(choose.m_hWnd, Centre(choose.OkRect()));
            },
            [] { return ActiveDialog<CNDialogSelectEventName>() != nullptr; });
        editor.RunButton(CAnimationContainer::kEvent);
    }
    // A click on the time line at fraction f of its track.
    void ClickTrack(CAnimationContainer& editor, float f)
    {
        CAnimationTimePanel& panel = editor.TimePanel();
        const os::RECT& t = panel.Track();
        harness.Advance(kApartMs);
        // Adding a half before the cast rounds to the nearest pixel: on a 200-pixel track starting
        // at 10, f = 0.3 gives 10 + 60 = 70. A click on an empty spot of the track adds a keyframe
        // there.
        harness.Click(panel.m_hWnd, os::POINT{t.left + int(float(t.right - t.left) * f + 0.5f), (t.top + t.bottom) / 2});
    }
    void Keys(CAnimationContainer& editor, int key)
    {
        // The time line gets the focus first, so that the key presses reach the editor whatever
        // was clicked last.
        os::SetFocus(editor.TimePanel().m_hWnd);
        harness.KeyDown(os::VK_CONTROL);
        harness.PressKey(key);
        harness.KeyUp(os::VK_CONTROL);
    }
    bool Enabled(CAnimationContainer& editor, int button) { return editor.Toolbar().GetItem(button)->enabled != 0; }
    Texts Said() const { return prompts_.Texts(); }

    os::TestHarness harness{{1600, 900}};
    std::unique_ptr<tavrotest::PageProject> project_;
    // Not owned: it points into the open page and is replaced by each OpenPage.
    CElemeBaseAttrModel* div_ = nullptr;
};

TEST_F(AnimationEditorTest, TheHeaderItemAndTheCommandStripOpenTheEditorForTheSelectedDiv)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(window);
        std::wstring title;
        OpenEditor(window, [&](CNDialogAnimation& dialog) { title = dialog.Editor().GetEventName(); });
        EXPECT_EQ(title, L"onload");

        bool opened = false;
        // Queued by hand because the message below opens this second editor without OpenEditor;
        // the opened flag proves that the step ran.
        harness.WhenIdle(
            [&] {
                CNDialogAnimation& dialog = *ActiveDialog<CNDialogAnimation>();
                opened = true;
                Close(dialog);
            },
            [] { return ActiveDialog<CNDialogAnimation>() != nullptr; });
        os::CWnd* strip = os::CWnd::FromHandlePermanent(
            os::GetDlgItem(window.GetToolBar().m_hWnd, CUIToolBar::kCommandStripId));
        ASSERT_NE(strip, nullptr);
        strip->SendMessage(CUITopSysEnum::kExecute, os::WPARAM(kCmdAnimation), 0);
        harness.Pump();
        EXPECT_TRUE(opened);
    });
}

TEST_F(AnimationEditorTest, NewAnimationsAreNamedAfterTheElementAndSaveIntoTheSlotOrTheEventMap)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(window);
        RenameRecorder hub;
        CHubPanel* layer = TheApp().GetHubPanel(HubPanel::Layer);
        // The recorder lives on this stack, so the former panel is put back at the end, before hub
        // goes out of scope.
        TheApp().SetHubPanel(HubPanel::Layer, &hub);
        std::wstring proposed;
        OpenEditor(window, [&](CNDialogAnimation& dialog) {
            CAnimationContainer& editor = dialog.Editor();
            ChooseEvent(editor, L"onhover");
            ASSERT_EQ(editor.GetEventName(), L"onhover");
            New(editor, [&](CNDialogAnimationAdd& add) {
                proposed = add.GetEdit(CNDialogAnimationAdd::kNameId)->GetText();
            });
            ASSERT_NE(editor.GetWorkingAnimation(), nullptr);
            EXPECT_TRUE(editor.GetWorkingAnimation()->keyframes.empty());
            // An animation without keyframes can be saved but not run.
            EXPECT_FALSE(Enabled(editor, CAnimationContainer::kRun));
            EXPECT_TRUE(Enabled(editor, CAnimationContainer::kSave));
            // For onhover the animation goes into the element's event map, and the hub hears of no
            // rename.
            editor.RunButton(CAnimationContainer::kSave);
            ASSERT_NE(div_->triggers.Find(L"onhover"), nullptr);
            ASSERT_NE(div_->triggers.Find(L"onhover")->animation, nullptr);
            EXPECT_EQ(div_->triggers.Find(L"onhover")->animation->name, proposed);
            EXPECT_TRUE(hub.renamed.empty());

            // Deleted and saved: the entry held nothing else and goes.
            editor.RunButton(CAnimationContainer::kDelete);
            editor.RunButton(CAnimationContainer::kSave);
            EXPECT_EQ(div_->triggers.Find(L"onhover"), nullptr);

            // For onload the animation goes into the element's own slot instead, and this save
            // sends the single rename checked below.
            ChooseEvent(editor, L"onload");
            New(editor);
            ClickTrack(editor, 0.5f);
            editor.RunButton(CAnimationContainer::kSave);
        });
        // The name is built from AN_, the first ten characters of the element id and the event in
        // capitals; for onload the event part is left out, giving AN_0123456789.
        EXPECT_EQ(proposed, L"AN_0123456789_ONHOVER");
        ASSERT_NE(div_->animation, nullptr);
        EXPECT_EQ(div_->animation->name, L"AN_0123456789");
        EXPECT_EQ(div_->animation->keyframes.size(), 1u);
        EXPECT_EQ(hub.renamed, Texts{kDivId});
        const Texts said = Said();
        EXPECT_EQ(std::count(said.begin(), said.end(), L"保存动画成功！"), 3);
        TheApp().SetHubPanel(HubPanel::Layer, layer);
    });
}

TEST_F(AnimationEditorTest, UndoAndRedoFollowTheEditHistory)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(window);
        OpenEditor(window, [&](CNDialogAnimation& dialog) {
            CAnimationContainer& editor = dialog.Editor();
            New(editor);
            ASSERT_NE(editor.GetWorkingAnimation(), nullptr);
            Keys(editor, 'Z');
            EXPECT_EQ(editor.GetWorkingAnimation(), nullptr) << "undo of New removes the animation";
            Keys(editor, 'Y');
            ASSERT_NE(editor.GetWorkingAnimation(), nullptr);
            EXPECT_FLOAT_EQ(editor.GetWorkingAnimation()->duration, 1.0f);

            ClickTrack(editor, 0.3f);
            ASSERT_EQ(editor.GetWorkingAnimation()->keyframes.size(), 1u);
            // Copied by value, since undo and redo may replace the keyframe object; the same id
            // later shows that the keyframe itself came back and was not made anew.
            const std::wstring id = editor.GetWorkingAnimation()->keyframes.front().id;
            EXPECT_EQ(id.size(), 32u);
            Keys(editor, 'Z');
            EXPECT_TRUE(editor.GetWorkingAnimation()->keyframes.empty());
            Keys(editor, 'Y');
            ASSERT_EQ(editor.GetWorkingAnimation()->keyframes.size(), 1u);
            EXPECT_EQ(editor.GetWorkingAnimation()->keyframes.front().id, id);

            // Deleted through the time line's popup, then brought back.
            CAnimationTimePanel& panel = editor.TimePanel();
            harness.Pump();
            const os::RECT& t = panel.Track();
            // The same rounding as ClickTrack at 0.3, so the pointer lands on the keyframe added
            // there.
            const os::POINT on{t.left + int(float(t.right - t.left) * 0.3f + 0.5f), (t.top + t.bottom) / 2};
            harness.Advance(kApartMs);
            harness.MoveTo(panel.m_hWnd, on);
            harness.Click(panel.m_hWnd, on, os::MouseButton::Right);
            TheApp().GetMenuTools().CloseMenu(&panel);
            CUIMenuItemState state;
            panel.SendMessage(CUIMenuOwner::kQueryMessage, kCmdAnimationDelete, os::LPARAM(&state));
            ASSERT_EQ(state.enabled, 1);
            panel.SendMessage(CUIMenuOwner::kExecuteMessage, kCmdAnimationDelete, 0);
            EXPECT_TRUE(editor.GetWorkingAnimation()->keyframes.empty());
            Keys(editor, 'Z');
            ASSERT_EQ(editor.GetWorkingAnimation()->keyframes.size(), 1u);
            EXPECT_EQ(editor.GetWorkingAnimation()->keyframes.front().id, id);

            // A change after undo clears what redo would bring.
            Keys(editor, 'Z');
            // At this point the keyframe at 30% has been undone and could be redone. Had the new
            // one at 70% not cleared that, the next redo would bring the first back and leave two.
            ClickTrack(editor, 0.7f);
            Keys(editor, 'Y');
            ASSERT_EQ(editor.GetWorkingAnimation()->keyframes.size(), 1u);
            EXPECT_EQ(editor.GetWorkingAnimation()->keyframes.front().text, L"70%");
        });
    });
}

TEST_F(AnimationEditorTest, UnsavedChangesAndARunningPreviewKeepTheEditorOpen)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(window);
        OpenEditor(window, [&](CNDialogAnimation& dialog) {
            CAnimationContainer& editor = dialog.Editor();
            New(editor);
            ClickTrack(editor, 1.0f);
            editor.GetCurrentKeyFrame()->properties.push_back(Value(L"rotate", 90, L"rotate(90.0deg)"));

            // Changing the event, answering no, keeps everything.
            prompts_.Queue(os::PromptAnswer::Cancel);
            ChooseEvent(editor, L"onhover");
            EXPECT_EQ(Said().back(), L"当前动画尚未保存！确定要丢弃？");
            EXPECT_EQ(editor.GetEventName(), L"onload");
            ASSERT_NE(editor.GetWorkingAnimation(), nullptr);
            EXPECT_EQ(editor.GetWorkingAnimation()->keyframes.size(), 1u);
            EXPECT_TRUE(editor.IsModified());

            // The earlier Cancel was used up by the question about the event, so closing needs one
            // of its own; the two questions have different texts.
            prompts_.Queue(os::PromptAnswer::Cancel);
            Close(dialog);
            EXPECT_EQ(Said().back(), L"当前动画尚未保存！确定不用保存动画？");
            EXPECT_FALSE(EndedFlag::Of(dialog));

            // A running preview refuses to close with a message of its own and not with the
            // question about unsaved changes, so no answer is queued here.
            editor.RunButton(CAnimationContainer::kRun);
            EXPECT_EQ(editor.GetRunState(), CAnimationContainer::kRunning);
            Close(dialog);
            EXPECT_EQ(Said().back(), L"当前动画尚未结束！不能关闭当前窗口！");
            EXPECT_FALSE(EndedFlag::Of(dialog));
            editor.RunButton(CAnimationContainer::kStop);
            // Stopping is not immediate: the loop sleeps 2 ms and pumps messages up to 200 times,
            // giving the runner about 400 ms to finish before the test fails.
            for (int i = 0; i < 200 && !editor.IsRunnerIdle(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                harness.Pump();
            }
            EXPECT_TRUE(editor.IsRunnerIdle());
            EXPECT_EQ(editor.GetRunState(), CAnimationContainer::kIdle);
        });
        EXPECT_EQ(div_->GetStyleTable(), nullptr) << "the preview gave the element back";
    });
}

TEST_F(AnimationEditorTest, PicturesOfTheEditorAndOfAPreviewOnTheCanvas)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(window);
        OpenEditor(window, [&](CNDialogAnimation& dialog) {
            CAnimationContainer& editor = dialog.Editor();
            New(editor);
            for (const float f : {0.0f, 0.5f, 1.0f})
                ClickTrack(editor, f);
            editor.GetWorkingAnimation()->keyframes.back().properties.push_back(
                Value(L"rotate", 90, L"rotate(90.0deg)"));
            editor.TimePanel().SelectKeyframe(&*std::next(editor.GetWorkingAnimation()->keyframes.begin()));
            // Sets the progress display to 0.4 by message without starting a run, so the picture
            // does not depend on time. The fraction travels as bits in the LPARAM.
            editor.TimePanel().SendMessage(CAnimationRun::kProgressMessage, 1,
                                           os::LPARAM(CAnimationRun::ProgressBits(0.4f)));
            // The pointer is parked in a corner so that no hover effect gets into the picture.
            harness.MoveTo(os::POINT{5, 890});
            harness.Pump();
            EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "animation-editor", {8, 400}));

            // "定位动画(L)" at three quarters: the canvas shows the element
            // turned halfway to its last keyframe's 90 degrees.
            CAnimationTimePanel& panel = editor.TimePanel();
            const os::RECT& t = panel.Track();
            const os::POINT half{t.left + (t.right - t.left) * 3 / 4, (t.top + t.bottom) / 2};
            harness.Advance(kApartMs);
            harness.MoveTo(panel.m_hWnd, half);
            harness.Click(panel.m_hWnd, half, os::MouseButton::Right);
            TheApp().GetMenuTools().CloseMenu(&panel);
            panel.SendMessage(CUIMenuOwner::kExecuteMessage, kCmdAnimationLocate, 0);
            const CStyleTable* style = div_->GetStyleTable();
            EXPECT_TRUE(style && style->transform);
            // Three quarters of the track is halfway between the keyframes at 50% and 100%, and
            // half of 90 is 45; the tolerance of 1 degree absorbs rounding to pixels. The null
            // test repeats the EXPECT above because a failed EXPECT does not leave the step.
            if (style && style->transform)
                EXPECT_NEAR(style->transform->rotate, 45.0f, 1.0f);
            // Moves the dialog aside, keeping its size and stacking order, so that the canvas
            // shows in the picture.
            os::SetWindowPos(dialog.m_hWnd, nullptr, 700, 500, 0, 0, os::SWP_NOSIZE | os::SWP_NOZORDER);
            harness.Pump();
            EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "animation-preview", {8, 400}));
            // Ends the preview before OpenEditor closes the dialog; the Ok queued next answers the
            // question about unsaved changes.
            editor.RunButton(CAnimationContainer::kStop);
            harness.Pump();
            prompts_.Queue(os::PromptAnswer::Ok);
        });
        EXPECT_EQ(div_->GetStyleTable(), nullptr);
    });
}

// Pauses the box's animation at each moment and writes its translation and
// turn, as the browser computes them, into the page.
const char kPauseProbe[] = R"(<script type="text/javascript">
var box = document.getElementById('box');
var out = [];
[250, 500, 750].forEach(function (ms) {
  var a = box.getAnimations()[0];
  a.pause();
  a.currentTime = ms;
  var m = new DOMMatrix(getComputedStyle(box).transform);
  out.push(m.e.toFixed(2) + ',' + (Math.atan2(m.b, m.a) * 180 / Math.PI).toFixed(2));
});
var pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = out.join(';');
document.body.appendChild(pre);
</script>
)";

// Binary mode keeps line ends as they are; a file that cannot be opened gives an empty string,
// which the later search for the body tag turns into a failure.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(AnimationEditorTest, TheBrowserPlaysTheSavedAnimationAsThePreviewShowsIt)
{
    SITE_REQUIRE_TOOL("php");
    SITE_REQUIRE_TOOL("chromium");
    // Each timing gets its own main window, page and server, so that eased as well as even
    // progress is compared.
    for (const wchar_t* timing : {L"linear", L"ease-in-out"}) {
        std::vector<std::pair<float, float>> previewed;
        std::filesystem::path html;
        tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
            CPageView& view = OpenPage(window);
            OpenEditor(window, [&](CNDialogAnimation& dialog) {
                CAnimationContainer& editor = dialog.Editor();
                New(editor, {}, timing);
                // The keyframes hold 0 px and 0 degrees at the start, 100 px and 90 degrees at the
                // end: with linear timing, 0.25 should give 25 px and 22.5 degrees.
                for (const auto& [at, x, turn] : {std::tuple{0.0f, L"0", L"0"}, {1.0f, L"100", L"90"}}) {
                    ClickTrack(editor, at);
                    for (const auto& [name, value] : {std::pair{L"translateX", x}, {L"rotate", turn}}) {
                        harness.WhenIdle(
                            [&, name = name, value = value] {
                                auto& values = *ActiveDialog<CNDialogAnKeyFrameValues>();
                                values.GetEdit(CNDialogAnKeyFrameValues::kNameId)->SetText(name, true);
                                values.GetEdit(CNDialogAnKeyFrameValues::kValueId)->SetText(value, true);
                                harness.Advance(kApartMs);
                                harness.Click(values.m_hWnd, Centre(values.OkRect()));
                            },
                            [] { return ActiveDialog<CNDialogAnKeyFrameValues>() != nullptr; });
                        // This message opens the values dialog, which the step queued just above
                        // fills in; the loop goes on once it has closed.
                        editor.SendMessage(CUIMenuOwner::kExecuteMessage, 1, 0);
                    }
                }
                editor.RunButton(CAnimationContainer::kSave);
            });
            ASSERT_NE(div_->animation, nullptr);
            ASSERT_EQ(div_->animation->keyframes.size(), 2u);
            EXPECT_EQ(div_->animation->timing, timing);
            CAnimationRun runner;
            runner.Init(&view, div_, div_->animation.get(), nullptr);
            // These fractions of a one-second animation match the 250, 500 and 750 ms at which the
            // probe pauses, and both lists keep this order.
            for (const float f : {0.25f, 0.5f, 0.75f}) {
                ASSERT_TRUE(runner.Seek(f, true));
                const CTransformStyle& t = *div_->GetStyleTable()->transform;
                previewed.emplace_back(t.translate ? t.translate->x.value : 0.0f, t.rotate);
            }
            // Stopped before saving, so that the preview's transform is off the element when the
            // page is written.
            runner.Stop();
            window.GetHead().RunCommand(kCmdSave);
            harness.Pump();
            for (const auto& entry : std::filesystem::recursive_directory_iterator(project_->PageFile(L"page.qel")
                                                                                       .parent_path()
                                                                                       .parent_path()))
                if (entry.path().filename() == "page.html")
                    html = entry.path();
        });
        ASSERT_FALSE(html.empty());
        std::string probed = ReadText(html);
        ASSERT_NE(probed.rfind("</body>"), std::string::npos);
        // Placed before the last closing body tag, the probe runs when the box has already been
        // parsed. The copy sits beside page.html so that relative references still resolve.
        probed.insert(probed.rfind("</body>"), kPauseProbe);
        const std::filesystem::path probe = html.parent_path() / "probe.html";
        std::ofstream(probe, std::ios::binary) << probed;
        tavrotest::PhpServer server(html.parent_path());
        ASSERT_TRUE(server.Ready());
        // The dumped DOM includes the pre element the probe adds, which for linear timing should
        // read about "25.00,22.50;50.00,45.00;75.00,67.50".
        const std::string dom =
            tavrotest::RunChromium(html.parent_path(), "--window-size=800,600 --dump-dom", server.Url("/probe.html"));
        std::smatch found;
        ASSERT_TRUE(std::regex_search(dom, found, std::regex("<pre id=\"probe\">([^<]*)</pre>"))) << dom;
        std::stringstream moments(found[1].str());
        std::string moment;
        for (const auto& [x, turn] : previewed) {
            // A missing moment fails here, and a pair that cannot be read as two numbers fails
            // below, before it could be compared as 0.
            ASSERT_TRUE(std::getline(moments, moment, ';'));
            float browserX = 0;
            float browserTurn = 0;
            ASSERT_EQ(std::sscanf(moment.c_str(), "%f,%f", &browserX, &browserTurn), 2) << moment;
            EXPECT_NEAR(browserX, x, 1.0f) << os::ToUtf8(timing) << " " << moment;
            EXPECT_NEAR(browserTurn, turn, 1.0f) << os::ToUtf8(timing) << " " << moment;
        }
    }
}

}
