// The style editor driven as a user drives it: a box selected on a page,
// the font or script tab edited, the event chosen, OK pressed and the
// question answered.
#include "StyleHandleFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "editors/style/CNDialogStyle.h"
#include "editors/style/CNTabStyleFont.h"
#include "editors/style/CNTabStyleScript.h"
#include "editors/style/CStyleEventHandle.h"
#include "editors/style/CStyleModelHandle.h"
#include "model/CActionChangeDataValue.h"
#include "model/CActionPageStyleFont.h"
#include "model/CActionStyleFont.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/os/WindowApi.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "support/ScriptedPrompts.h"
#include "uikit/base/CUIText.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUISelectButtom.h"

namespace style_editor_dialog_test {

using tavrotest::ScriptedPrompts;

// Time let pass before each click, so that clicks following one another on the same spot lie a
// full second apart.
constexpr std::uint64_t kApartMs = 1000;

// Works in whole numbers and rounds down for positive coordinates: a rectangle from 0 to 5 gives
// 2. The result is in the same coordinates as the rectangle.
os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Builds the question expected before a commit, for example for event onload and caption 字体样式. The
// names are put in as they are.
std::wstring Question(const std::wstring& event, const std::wstring& caption)
{
    return L"确定要保存事件源 \"" + event + L"\" 中的 " + caption + L" ?";
}

// Supplies a page with one selected box and the means to work the dialog from inside its modal
// run. The dialog takes its target from the selection, so a test that wants the page or the
// project as target changes the selection or the target kind before calling Run.
class StyleEditor : public tavrotest::StyleHandleFixture {
protected:
    StyleEditor()
    {
        OpenPage();
        box_ = AddBox(40, 40, 200, 100);
        View().GetSelection().Add(box_, false);
    }

    // Runs the dialog; the steps run in turn while it is open.
    int Run(CNDialogStyle& dialog, const std::vector<std::function<void()>>& steps)
    {
        // A step waits until the dialog's window exists and is visible. Without this the first
        // step could run before the dialog is up, and a later one after it has closed.
        const auto open = [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); };
        for (const auto& step : steps)
            harness_.WhenIdle(step, open);
        // Blocks until a step closes the dialog, so the last step given to Run has to do that with
        // OK or Cancel.
        const int result = dialog.RunModal(true);
        // Steps left over hold references to the dialog and to the test's locals, so they must not
        // stay queued unnoticed.
        EXPECT_EQ(harness_.PendingSteps(), 0u) << "the dialog closed before every step ran";
        return result;
    }

    void ClickOk(CNDialogStyle& dialog)
    {
        harness_.Advance(kApartMs);
        // OK and Cancel are areas of the dialog itself, so the click goes to the dialog's window
        // at a point within the area.
        harness_.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
    }

    void ClickCancel(CNDialogStyle& dialog)
    {
        harness_.Advance(kApartMs);
        harness_.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
    }

    void ClickSegment(CUISelectButtom& selector, int index)
    {
        harness_.Advance(kApartMs);
        // The item's rectangle is in the selector's client coordinates, matching the window
        // clicked.
        harness_.Click(selector.m_hWnd, Centre(selector.GetItem(index)->rect));
        harness_.Pump();
    }

    // Opens the event box's list with its button and clicks the option.
    void ChooseEvent(CNDialogStyle& dialog, std::size_t index)
    {
        CUIEdit& box = *dialog.GetEventBox();
        const os::RECT client = box.GetClientRect();
        harness_.Advance(kApartMs);
        // The button takes up the right end of the box, so its middle lies half a button's width
        // in from the right edge.
        harness_.Click(box.m_hWnd, os::POINT{client.right - CUIEdit::kButtonWidth / 2, client.Height() / 2});
        harness_.Pump();
        CUIDrop* list = box.OpenList();
        // The list exists only while it is open, so null here means that the click on the button
        // didn't open it.
        ASSERT_NE(list, nullptr);
        // Option rectangles are relative to the list's window, which is separate from the box, so
        // the point is converted through the list's handle. An index beyond the options throws.
        const os::POINT at = harness_.ScreenPoint(list->m_hWnd, Centre(box.GetOptions().at(index).rect));
        // The pointer is moved over the option before the press, as a real mouse would be.
        harness_.MoveTo(at);
        harness_.ClickAt(at);
        harness_.Pump();
    }

    // Types a new event name and clicks "新建事件".
    void NewEvent(CNDialogStyle& dialog, const std::wstring& name)
    {
        // Typing the name doesn't choose the event; the click on the button does.
        dialog.GetEventBox()->SetText(name, true);
        harness_.Advance(kApartMs);
        harness_.Click(dialog.GetNewEventButton()->m_hWnd);
        harness_.Pump();
    }

    // The cast is unchecked and holds only for a dialog opened in font mode. In script mode the
    // tab is a CNTabStyleScript.
    static CNTabStyleFont& FontTab(CNDialogStyle& dialog) { return static_cast<CNTabStyleFont&>(*dialog.GetTab()); }

    // Returns the texts in list order, which is also the order of the indexes ChooseEvent takes.
    std::vector<std::wstring> Options(CNDialogStyle& dialog)
    {
        std::vector<std::wstring> texts;
        for (const CUIDropOption& option : dialog.GetEventBox()->GetOptions())
            texts.push_back(option.text);
        return texts;
    }

    CElemeBaseAttrModel* box_ = nullptr;
};

TEST_F(StyleEditor, FontOfTheSelectedBoxIsAskedOnceCommittedAsOneUndoStep)
{
    ScriptedPrompts prompts;
    // The count before the edit doubles as the index of the next action, which is how the new
    // action is fetched further down.
    const int before = View().GetHistory().GetCount();
    CNDialogStyle dialog(CNDialogStyle::kModeFont);
    std::vector<std::wstring> options;
    const int result = Run(dialog, {[&] {
        EXPECT_EQ(dialog.GetEventBox()->GetText(), L"onload");
        options = Options(dialog);
        // Size and weight are both changed before OK, so the single new history entry shows that a
        // commit groups all changes of the tab.
        FontTab(dialog).SizeBox().SetText(L"20", true);
        ClickSegment(FontTab(dialog).StyleSelector(), CNTabStyleFont::kBold);
        ClickOk(dialog);
    }});
    EXPECT_EQ(result, os::IDOK);
    EXPECT_EQ(dialog.GetMode(), 3);
    EXPECT_EQ(CNDialogStyle::CaptionOfMode(3), L"字体样式");
    EXPECT_EQ(options, (std::vector<std::wstring>{L"onload", L"onhover"}));
    // The question names the event and the tab's caption, and comes once for the two changes.
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{Question(L"onload", L"字体样式")});
    ASSERT_NE(box_->GetFont(), nullptr);
    EXPECT_EQ(box_->GetFont()->size, 20);
    EXPECT_EQ(box_->GetFont()->weight, FontWeight::Bold);
    ASSERT_EQ(View().GetHistory().GetCount(), before + 1);
    EXPECT_NE(dynamic_cast<CActionStyleFont*>(View().GetHistory().GetAction(before)), nullptr);

    View().GetHistory().Undo();
    // Undo may take the font away or leave one with size -1, which stands for a size that isn't
    // set. Either way 20 is gone.
    EXPECT_TRUE(box_->GetFont() == nullptr || box_->GetFont()->size == -1);
}

TEST_F(StyleEditor, OkWithoutAChangeAsksNothingAndCancelToTheQuestionKeepsTheEdits)
{
    {
        // The inner block ends this set of prompts before the next one is created.
        ScriptedPrompts prompts;
        CNDialogStyle untouched(CNDialogStyle::kModeFont);
        // With nothing changed, OK closes the dialog at once and the box gets no font.
        EXPECT_EQ(Run(untouched, {[&] { ClickOk(untouched); }}), os::IDOK);
        EXPECT_TRUE(prompts.Texts().empty());
    }
    ScriptedPrompts prompts;
    // Refuses the question, so OK must neither save nor close.
    prompts.Queue(os::PromptAnswer::Cancel);
    CNDialogStyle dialog(CNDialogStyle::kModeFont);
    std::wstring sizeAfterCancel;
    const int result = Run(dialog, {[&] {
                                        FontTab(dialog).SizeBox().SetText(L"20", true);
                                        ClickOk(dialog);
                                    },
                                    [&] {
                                        // This step can run only if the dialog is still open after
                                        // the refusal, and the size typed earlier must still be in
                                        // the box.
                                        sizeAfterCancel = FontTab(dialog).SizeBox().GetText();
                                        ClickCancel(dialog);
                                    }});
    EXPECT_EQ(result, os::IDCANCEL);
    EXPECT_EQ(sizeAfterCancel, L"20");
    EXPECT_EQ(prompts.Texts().size(), 1u);
    // Neither the refused OK nor the later cancel wrote anything to the box.
    EXPECT_EQ(box_->GetFont(), nullptr);
}

TEST_F(StyleEditor, AHoverStateStartsEmptyAndItsCommitMakesTheStateWithoutAnUndoStep)
{
    CFontStyle own;
    own.size = 16;
    CStyleModelHandle setter;
    setter.BindPage(box_, &View());
    // Gives the box a font of its own before the dialog opens, so there is a value of 16 that the
    // hover state could wrongly take over.
    setter.SetFont(&own);
    harness_.Pump();
    // Read after the font was set, so that whatever the setup recorded isn't counted against the
    // dialog.
    const int before = View().GetHistory().GetCount();
    ScriptedPrompts prompts;
    CNDialogStyle dialog(CNDialogStyle::kModeFont);
    std::wstring shownSize;
    bool eventHandle = false;
    Run(dialog, {[&] {
        EXPECT_EQ(FontTab(dialog).SizeBox().GetText(), L"16");
        // Index 1 is onhover. Choosing it reloads the tab, so the size shown must be read before a
        // new one is typed.
        ChooseEvent(dialog, 1);
        shownSize = FontTab(dialog).SizeBox().GetText();
        // Events other than onload are edited through a handle of a different type, which writes
        // to the box's trigger map and not to its own style.
        eventHandle = dynamic_cast<CStyleEventHandle*>(dialog.GetHandle()) != nullptr;
        FontTab(dialog).SizeBox().SetText(L"20", true);
        ClickOk(dialog);
    }});
    // The hover state shows the default text, not the 16 of the box's own font.
    EXPECT_EQ(shownSize, L"(默认)");
    EXPECT_TRUE(eventHandle);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{Question(L"onhover", L"字体样式")});
    CEventStyle* hover = box_->triggers.Find(L"onhover");
    ASSERT_NE(hover, nullptr);
    ASSERT_NE(hover->font, nullptr);
    EXPECT_EQ(hover->font->size, 20);
    // The hover font is stored beside the own font, which keeps its 16.
    EXPECT_EQ(box_->GetFont()->size, 16);
    // Unlike the edit of the own style, this commit adds nothing to the history, so it can't be
    // undone there.
    EXPECT_EQ(View().GetHistory().GetCount(), before);
}

TEST_F(StyleEditor, EventNamesAreShownAndAskedAsTyped)
{
    // A map entry named "onload" is listed again and edits the own style.
    box_->triggers.Insert(L"onload", std::make_unique<CEventStyle>());
    box_->triggers.Insert(L"onfocus", std::make_unique<CEventStyle>());
    ScriptedPrompts prompts;
    prompts.Queue(os::PromptAnswer::Cancel);
    CNDialogStyle dialog(CNDialogStyle::kModeFont);
    std::vector<std::wstring> options;
    std::wstring label;
    bool secondOnloadIsOwnStyle = false;
    Run(dialog, {[&] {
        options = Options(dialog);
        // The name is already in the list; the status label must show it all the same.
        NewEvent(dialog, L"onfocus");
        label = dialog.GetStatusLabel()->GetText();
        // Index 3 is the second onload, the one that comes from the map. The type of its handle
        // shows that it leads to the box's own style.
        ChooseEvent(dialog, 3);
        secondOnloadIsOwnStyle = dynamic_cast<CStyleModelHandle*>(dialog.GetHandle()) != nullptr;
        // The percent sign has to reach the question unchanged, which would go wrong if the name
        // were used as a format string.
        NewEvent(dialog, L"50%off");
        FontTab(dialog).SizeBox().SetText(L"22", true);
        ClickOk(dialog);
    },
                 [&] { ClickCancel(dialog); }});
    // The two built-in events come first, then the map's entries: onfocus stands before onload
    // although it was inserted after it.
    EXPECT_EQ(options, (std::vector<std::wstring>{L"onload", L"onhover", L"onfocus", L"onload"}));
    EXPECT_EQ(label, L"当前事件名称为：onfocus");
    EXPECT_TRUE(secondOnloadIsOwnStyle);
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{Question(L"50%off", L"字体样式")});
}

TEST_F(StyleEditor, WithNothingSelectedThePageFontIsEditedAsOneStep)
{
    // With an empty selection the page itself becomes the target.
    View().GetSelection().Clear(false);
    const int before = View().GetHistory().GetCount();
    ScriptedPrompts prompts;
    CNDialogStyle dialog(CNDialogStyle::kModeFont);
    bool boxEnabled = true;
    bool buttonEnabled = true;
    Run(dialog, {[&] {
        // A page has no events to choose between, so both the event box and the button for new
        // events are expected to be disabled.
        boxEnabled = dialog.GetEventBox()->IsEnabled();
        buttonEnabled = dialog.GetNewEventButton()->IsEnabled();
        FontTab(dialog).SizeBox().SetText(L"18", true);
        ClickOk(dialog);
    }});
    EXPECT_FALSE(boxEnabled);
    EXPECT_FALSE(buttonEnabled);
    ASSERT_EQ(View().GetHistory().GetCount(), before + 1);
    // The page's font has an action type of its own; a box's font is recorded as CActionStyleFont.
    EXPECT_NE(dynamic_cast<CActionPageStyleFont*>(View().GetHistory().GetAction(before)), nullptr);
    ASSERT_NE(View().GetPageData().font, nullptr);
    EXPECT_EQ(View().GetPageData().font->size, 18);
}

TEST_F(StyleEditor, TheProjectFontIsWrittenToTheProjectFileAndEveryOpenPageFollows)
{
    CPageView& second = OpenPage(L"second.qel");
    AddBox(10, 10, 50, 50, &second);
    // Starts the first page with an empty history, so the entries found below come from the setup
    // that follows.
    View(0).GetHistory().Clear();
    View(0).GetSelection().Clear(false);
    CElemeBaseAttrModel* other = AddBox(300, 40, 60, 60);
    CStyleModelHandle handle;
    handle.BindPage(other, &View(0));
    CFontStyle large;
    large.size = 30;
    handle.SetFont(&large);
    // Makes sure there is history to lose; otherwise the zero expected after the commit would hold
    // without the dialog doing anything.
    ASSERT_GT(View(0).GetHistory().GetCount(), 0);
    ScriptedPrompts prompts;
    CNDialogStyle dialog(CNDialogStyle::kModeFont);
    // Must be set before the dialog runs, since the target decides what the tab shows and where OK
    // writes.
    dialog.SetTargetKind(CNDialogStyle::kTargetProject);
    bool boxEnabled = true;
    Run(dialog, {[&] {
        boxEnabled = dialog.GetEventBox()->IsEnabled();
        FontTab(dialog).SizeBox().SetText(L"15", true);
        ClickOk(dialog);
    }});
    EXPECT_FALSE(boxEnabled);
    EXPECT_EQ(Project().defaultFont.size, 15);
    EXPECT_TRUE(std::filesystem::exists(Folder() / "site.snx"));
    // Committing the project font empties the undo history of both open pages, so earlier steps on
    // them can't be undone afterwards.
    EXPECT_EQ(View(0).GetHistory().GetCount(), 0);
    EXPECT_EQ(View(1).GetHistory().GetCount(), 0);
    // The second page has no font of its own, so its canvas follows the project's new size.
    EXPECT_EQ(Canvas(1).GetPageFont().size, 15);
}

TEST_F(StyleEditor, ATemplateInstanceTakesItsRootsFontOnlyOnLoad)
{
    auto record = std::make_unique<CTemplateRecord>();
    auto* root = new CElemeBaseAttrModel();
    root->font = std::make_unique<CFontStyle>();
    root->font->size = 14;
    root->font->color = CColorRGBA::FromRGBA(255, 0, 0, 255);
    record->elements.push_back(root);
    // The template is stored under the name that the box carries in text2; the two strings must
    // match for the box to find its root element.
    Project().SetTemplate(L"card.tqel", std::move(record));
    box_->kind = ElemeKind::Template;
    box_->text2 = L"card.tqel";

    ScriptedPrompts prompts;
    CNDialogStyle hover(CNDialogStyle::kModeFont);
    Run(hover, {[&] {
        // Hover state first: the bold set here must not bring the root's size and colour along.
        ChooseEvent(hover, 1);
        ClickSegment(FontTab(hover).StyleSelector(), CNTabStyleFont::kBold);
        ClickOk(hover);
    }});
    EXPECT_EQ(box_->GetFont(), nullptr);
    const CFontStyle* hoverFont = box_->triggers.Find(L"onhover")->font.get();
    ASSERT_NE(hoverFont, nullptr);
    // Size -1 and an unset colour show that only the weight was stored.
    EXPECT_EQ(hoverFont->size, -1);
    EXPECT_FALSE(hoverFont->color.IsSet());

    // The same edit on the default onload event. Here the tab starts from the root's font, so the
    // commit writes bold together with size 14 and red into the box's own font.
    CNDialogStyle load(CNDialogStyle::kModeFont);
    Run(load, {[&] {
        ClickSegment(FontTab(load).StyleSelector(), CNTabStyleFont::kBold);
        ClickOk(load);
    }});
    ASSERT_NE(box_->GetFont(), nullptr);
    EXPECT_EQ(box_->GetFont()->weight, FontWeight::Bold);
    EXPECT_EQ(box_->GetFont()->size, 14);
    EXPECT_TRUE(box_->GetFont()->color.Equals(CColorRGBA::FromRGBA(255, 0, 0, 255)));
}

TEST_F(StyleEditor, ScriptTabKeepsCaseAndBlanksAsNoChangeAndCommitsAsStyleText)
{
    box_->styleText = L"a{color:red}";
    ScriptedPrompts prompts;
    CNDialogStyle same(CNDialogStyle::kModeScript);
    std::wstring shown;
    EXPECT_EQ(Run(same, {[&] {
                  auto& tab = static_cast<CNTabStyleScript&>(*same.GetTab());
                  tab.TextArea().GetText(shown);
                  // Differs from the stored text only in letter case and a trailing blank, which
                  // counts as no change.
                  tab.TextArea().SetText(L"A{COLOR:RED} ");
                  ClickOk(same);
              }}),
              os::IDOK);
    EXPECT_EQ(shown, L"a{color:red}");
    EXPECT_TRUE(prompts.Texts().empty());
    // The stored text keeps its own spelling; the variant typed into the box isn't written.
    EXPECT_EQ(box_->styleText, L"a{color:red}");

    const int before = View().GetHistory().GetCount();
    CNDialogStyle changed(CNDialogStyle::kModeScript);
    Run(changed, {[&] {
        auto& tab = static_cast<CNTabStyleScript&>(*changed.GetTab());
        tab.TextArea().SetText(L"b{color:blue}");
        ClickOk(changed);
    }});
    // The prompts cover both dialogs, so the single question belongs to the second one.
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{Question(L"onload", L"脚本")});
    EXPECT_EQ(box_->styleText, L"b{color:blue}");
    ASSERT_EQ(View().GetHistory().GetCount(), before + 1);
    auto* action = dynamic_cast<CActionChangeDataValue*>(View().GetHistory().GetAction(before));
    ASSERT_NE(action, nullptr);
    // Script text is recorded as a change of a data value, and the kind tells which value it was.
    EXPECT_EQ(action->GetKind(), CActionChangeDataValue::Kind::StyleText);
}

TEST_F(StyleEditor, EnterInTheScriptBoxBreaksTheLineAndTheScrollBarFollowsTheLines)
{
    ScriptedPrompts prompts;
    CNDialogStyle dialog(CNDialogStyle::kModeScript);
    std::wstring text;
    std::size_t caret = 0;
    bool stillOpen = false;
    int narrowWidth = 0;
    int wideWidth = 0;
    Run(dialog, {[&] {
        auto& tab = static_cast<CNTabStyleScript&>(*dialog.GetTab());
        CUIMultiLineEdit& edit = tab.TextArea().Edit();
        edit.SetText(L"abcd");
        // An empty selection after the second character puts the caret between b and c.
        edit.SetSel(2, 2);
        edit.SetFocus();
        harness_.PressKey(os::VK_RETURN);
        harness_.Pump();
        text = edit.GetText();
        caret = edit.SelEnd();
        // Enter belongs to the text box here and must not press the dialog's OK.
        stillOpen = os::IsWindowVisible(dialog.m_hWnd);
        std::wstring many;
        // Thirty lines are more than the box can show, so the vertical bar appears; the three
        // lines set later fit without it.
        for (int i = 0; i < 30; ++i)
            many += L"line\r\n";
        edit.SetText(many);
        harness_.Pump();
        narrowWidth = edit.GetClientRect().Width();
        edit.SetText(L"1\r\n2\r\n3");
        harness_.Pump();
        wideWidth = edit.GetClientRect().Width();
        ClickCancel(dialog);
    }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(text, L"ab\r\ncd");
    // The break counts as two characters, so the caret moves from 2 to 4 and stands before the c.
    EXPECT_EQ(caret, 4u);
    // The vertical bar takes its width from the client area while shown.
    EXPECT_LT(narrowWidth, wideWidth);
}

}

namespace style_editor_dialog_test {

TEST_F(StyleEditor, AFailedProjectFileWriteIsReportedAndTheDialogStaysWithItsEdits)
{
    // A file where the project file's folder should be: nothing is written.
    std::ofstream(Folder() / "blocker") << "x";
    Project().projectFilePath = WinPath("blocker/site.snx");
    ScriptedPrompts prompts;
    CNDialogStyle dialog(CNDialogStyle::kModeFont);
    dialog.SetTargetKind(CNDialogStyle::kTargetProject);
    std::wstring sizeAfterFailure;
    const int result = Run(dialog, {[&] {
                                        FontTab(dialog).SizeBox().SetText(L"15", true);
                                        ClickOk(dialog);
                                    },
                                    [&] {
                                        // Reached only if the failed write left the dialog open;
                                        // the typed size must still be there for another try.
                                        sizeAfterFailure = FontTab(dialog).SizeBox().GetText();
                                        ClickCancel(dialog);
                                    }});
    EXPECT_EQ(result, os::IDCANCEL);
    EXPECT_EQ(sizeAfterFailure, L"15");
    // The project file's writer names the file it could not write.
    ASSERT_EQ(prompts.Texts().size(), 2u);
    // The question is asked before the write is tried, and with the project as target it still
    // names onload.
    EXPECT_EQ(prompts.Texts()[0], Question(L"onload", L"字体样式"));
    // Looks for the path alone, so the rest of the message may be worded freely.
    EXPECT_NE(prompts.Texts()[1].find(L"blocker/site.snx"), std::wstring::npos);
}

}
