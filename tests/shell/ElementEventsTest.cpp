// The script handlers of a page and of an element as the header bar's
// "事件" opens them over the running main window: the tree the target
// offers, saving, reloading, refusing and deleting a handler, the event-name
// chooser, a picture, and the saved page running the handler in Chromium.
#include "support/MainWindowRun.h"
#include "ActiveDialog.h"
#include "PlacedBox.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "canvas/CPageView.h"
#include "editors/dynamic/CNDialogEvent.h"
#include "editors/dynamic/CNDialogSelectEventName.h"
#include "editors/dynamic/EventDialogServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/TransitionRecord.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "store/CProjectModel.h"
#include "support/ExternalTools.h"
#include "support/PhpServer.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITreeCtrl.h"
#include "uikit/controls/CUITxtIcoButtom.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

namespace fs = std::filesystem;

namespace element_events_test {

// Harness time let pass before a click, so that two clicks in a row are a full second apart and
// cannot be taken for one double click.
constexpr std::uint64_t kApartMs = 1000;
const wchar_t kDivId[] = L"0123456789abcdef0123456789ab5001";

// The midpoint in whole pixels: a rectangle from (40, 40) to (240, 100) gives (140, 70). The
// result is in the same coordinates as the rectangle, so the click must go to the window the
// rectangle belongs to.
os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Whether OK or Cancel has ended a dialog the program opened (its window
// stays shown until its loop returns).
struct EndedFlag : os::CDialogEx {
    // Naming the member through the derived struct is what gives access to a protected field. The
    // resulting pointer still has the base class as its type, so it applies to a plain dialog
    // without a cast, and no EndedFlag object is ever made.
    static bool Of(const os::CDialogEx& dialog) { return dialog.*(&EndedFlag::ended_); }
};

using tavrotest::ActiveDialog;

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string instead of an error, so the caller has to check the content.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test calls OpenPage first, which fills project_ and div_, then OpenEvents once for each time
// the dialog is to be shown. What the dialog did is read afterwards from the model, from Said()
// and from stillOpen_.
class ElementEventsTest : public tavrotest::MainWindowFixture {
protected:
    // Opens a page of the project with one DIV, selected when asked.
    CPageView& OpenPage(CTAVROSoftDlg& window, bool selectDiv)
    {
        // Kept in the fixture and not in this method because the files are still needed after the
        // main window has closed: the Chromium test reads the saved page then.
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{L"page.qel"});
        window.ShowProjectPanels();
        auto page = std::make_unique<CPageData>();
        page->filePath = project_->PagePath(L"page.qel");
        page->name = L"page.qel";
        window.GetMainView().OpenDocument(std::move(page), false);
        harness.Pump();
        CPageView& view = *TheApp().GetCurrentView();
        // The html id is what the script in the Chromium test looks the element up by, so the two
        // must stay the same.
        div_ = tavrotest::PlaceBox(view, {.elementId = kDivId,
                                          .left = 40,
                                          .top = 40,
                                          .width = 200,
                                          .height = 60,
                                          .rowId = L"row1",
                                          .htmlId = L"probeDiv",
                                          .text = L"Text"});
        // With nothing selected the dialog works on the page itself and GetElement() is null; with
        // the box selected it works on the box.
        if (selectDiv)
            view.GetSelection().Add(div_, false);
        // The selection was changed directly and not by a click, so the header bar is refreshed
        // here; OpenEvents expects its item to be enabled.
        window.GetHead().RefreshItemStates();
        harness.Pump();
        return view;
    }

    // Clicks "事件" on the header bar; the step runs in the dialog it opens,
    // which then ends as the step left it (OK, or Cancel when still open).
    void OpenEvents(CTAVROSoftDlg& window, const std::function<void(CNDialogEvent&)>& step)
    {
        // Queued before the click below, because the dialog runs its own loop and the click does
        // not come back until that loop ends. The condition holds the step back until the dialog
        // is the active one, which also makes the dereference in it valid.
        harness.WhenIdle(
            [&] {
                CNDialogEvent& dialog = *ActiveDialog<CNDialogEvent>();
                step(dialog);
                // A step may have cancelled the dialog itself. The flag is asked because the
                // window is still shown at this point, and an ended dialog must not get the OK
                // click.
                if (EndedFlag::Of(dialog))
                    return;
                harness.Advance(kApartMs);
                harness.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
                // OK was refused. This is noted for the test, and the dialog is then cancelled,
                // since otherwise its loop would go on and the test would never get control back.
                if (!EndedFlag::Of(dialog)) {
                    stillOpen_ = true;
                    os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
                }
            },
            [] { return ActiveDialog<CNDialogEvent>() != nullptr; });
        // Cleared before the click that lets the step run, so the value tells only about this
        // opening.
        stillOpen_ = false;
        CUIHead& head = window.GetHead();
        const CUIHead::ItemPlace place = CUIHead::PlaceOf(CUIHead::kItemEvents);
        CUITxtIcoButtom& strip = head.Strip(place.strip);
        EXPECT_TRUE(head.IsItemEnabled(CUIHead::kItemEvents));
        harness.Advance(kApartMs);
        harness.Click(strip.m_hWnd, Centre(strip.GetItem(place.index)->rect));
        harness.Pump();
        // If the dialog had never opened, the expectations inside the step would simply not have
        // run; a step left in the queue exposes that.
        EXPECT_EQ(harness.PendingSteps(), 0u);
    }

    // Looks through the root items only, as the events form a flat list. The failure text narrows
    // each character, which suits the plain ASCII event names used here.
    TreeItem* Item(CNDialogEvent& dialog, const std::wstring& text)
    {
        for (TreeItem* item : dialog.Tree()->GetRoots())
            if (item->text == text)
                return item;
        ADD_FAILURE() << "no tree item " << std::string(text.begin(), text.end());
        return nullptr;
    }
    // The row's rectangle is in the coordinates of the tree, so the click goes to the tree's
    // window and not to the dialog's.
    void ClickItem(CNDialogEvent& dialog, const std::wstring& text, os::MouseButton button = os::MouseButton::Left)
    {
        harness.Advance(kApartMs);
        harness.Click(dialog.Tree()->m_hWnd, Centre(Item(dialog, text)->rowRect), button);
    }
    // Keeps the order of the tree, so comparing the result checks the order of the events as well
    // as their presence.
    static std::vector<std::wstring> Items(CNDialogEvent& dialog)
    {
        std::vector<std::wstring> items;
        for (const TreeItem* item : dialog.Tree()->GetRoots())
            items.push_back(item->text);
        return items;
    }
    // The site folder in the spelling the page files made it.
    fs::path SiteFolder() const { return os::ResolveWinPath(project_->Model().folder + L"\\HTML"); }
    bool TitleMarked() const { return TheApp().GetCurrentView()->GetTitle().find(L'*') != std::wstring::npos; }
    // The messages so far, oldest first. back() is the latest one, and an unchanged size means
    // that nothing was asked in between.
    std::vector<std::wstring> Said() const { return prompts_.Texts(); }

    os::TestHarness harness{{1600, 900}};
    std::unique_ptr<tavrotest::PageProject> project_;
    // Set by OpenPage and not owned here; the tests use it only while the main window is running.
    CElemeBaseAttrModel* div_ = nullptr;
    // True when the last OpenEvents clicked OK and the dialog did not end.
    bool stillOpen_ = false;
};

TEST_F(ElementEventsTest, APageOffersOnlyItsLoadHandler)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CPageView& view = OpenPage(window, false);
        OpenEvents(window, [&](CNDialogEvent& d) {
            EXPECT_EQ(d.GetElement(), nullptr);
            EXPECT_EQ(Items(d), std::vector<std::wstring>{L"OnLoad"});
            EXPECT_EQ(d.CurrentItem(), d.Tree()->GetFirstSelectedItem());
            d.NameEdit()->SetText(L"onReady", true);
            d.ScriptArea()->SetText(L"init();");
            // Only the script survives, with its backslash turned, its letters lowered and its
            // semicolon cut: \Scripts/App.JS; becomes /scripts/app.js. The line logo.png ends up
            // in neither list.
            d.FilesArea()->SetText(L"\\Scripts/App.JS;\r\nlogo.png\r\n");
        });
        ASSERT_NE(view.GetPageData().scriptEvent, nullptr);
        const ScriptEventRecord& load = *view.GetPageData().scriptEvent;
        // The tree shows OnLoad, while the record holds the bare lower-case event name.
        EXPECT_EQ(load.name, L"load");
        EXPECT_EQ(load.functionName, L"onReady");
        // A page's handler is tied to the page's guid, where an element's handler carries the id
        // of the element.
        EXPECT_EQ(load.identifier, view.GetPageData().guid);
        EXPECT_EQ(load.scripts, std::vector<std::wstring>{L"/scripts/app.js"});
        EXPECT_TRUE(load.images.empty());
    });
}

// The openings build on each other: the first saves a handler for mouseover, the second finds it
// again, the refused ones leave it as it was, and the last deletes it.
TEST_F(ElementEventsTest, AnElementHandlerIsSavedReloadedRefusedAndDeleted)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        CPageView& view = OpenPage(window, true);
        OpenEvents(window, [&](CNDialogEvent& d) {
            EXPECT_EQ(d.GetElement(), div_);
            EXPECT_EQ(Items(d), (std::vector<std::wstring>{L"OnClick", L"OnDblclick", L"OnMouseOver", L"OnMouseOut",
                                                           L"OnMouseDown", L"OnMouseMove", L"OnMouseUp", L"OnBlur",
                                                           L"OnChange", L"OnError", L"OnFocus", L"OnKeyDown",
                                                           L"OnKeyPress", L"OnKeyUp", L"OnSelect", L"OnSubmit",
                                                           L"OnReset"}));
            ClickItem(d, L"OnMouseOver");
            EXPECT_EQ(d.CurrentItem(), Item(d, L"OnMouseOver"));
            d.NameEdit()->SetText(L"showTip", true);
            d.ScriptArea()->SetText(L"tip();");
        });
        EXPECT_EQ(Said().back(), L"确定要保存事件\"showTip\"？");
        // The map is keyed by the event without its "On" and in lower case, so OnMouseOver is
        // found under mouseover. The count is asserted first because at() throws on a missing key.
        ASSERT_EQ(div_->jsEvents.count(L"mouseover"), 1u);
        EXPECT_EQ(div_->jsEvents.at(L"mouseover").identifier, div_->GetId());
        EXPECT_EQ(div_->jsEvents.at(L"mouseover").functionName, L"showTip");
        EXPECT_TRUE(TitleMarked());

        harness.Pump();
        // Setting the plain title takes the asterisk away, so that a mark seen later can only come
        // from a later opening.
        view.SetTitle(L"page.qel");
        harness.Pump();
        ASSERT_FALSE(TitleMarked());
        const size_t asked = Said().size();
        OpenEvents(window, [&](CNDialogEvent& d) {
            // On reopening, the dialog starts on the event that has a handler, although OnClick
            // stands before it in the tree. The icon tells the two kinds of item apart.
            TreeItem* item = Item(d, L"OnMouseOver");
            EXPECT_EQ(d.CurrentItem(), item);
            EXPECT_EQ(d.Tree()->GetFirstSelectedItem(), item);
            EXPECT_EQ(item->icon, CNDialogEvent::kEventIcon);
            EXPECT_EQ(Item(d, L"OnClick")->icon, CNDialogEvent::kPlainIcon);
            EXPECT_EQ(d.NameEdit()->GetText(), L"showTip");
        });
        EXPECT_FALSE(stillOpen_);
        EXPECT_EQ(Said().size(), asked) << "OK without changes asks nothing";
        EXPECT_FALSE(TitleMarked());

        // One leading digit, one empty name, one single letter and one hyphen. Each refusal ends
        // in Cancel, so the stored showTip is untouched and the next round starts from it again.
        for (const wchar_t* bad : {L"1x", L"", L"a", L"a-b"}) {
            OpenEvents(window, [&](CNDialogEvent& d) { d.NameEdit()->SetText(bad, true); });
            EXPECT_TRUE(stillOpen_);
            EXPECT_EQ(Said().back(), L"请添写有效事件名称，必须为字母加数字组合（开头必须为字母）");
        }

        std::vector<int> deleteEnabled;
        OpenEvents(window, [&](CNDialogEvent& d) {
            // The order matters: the item clicked last is the one the delete command below acts
            // on, and it has to be the one with a handler.
            for (const wchar_t* item : {L"OnClick", L"OnMouseOver"}) {
                ClickItem(d, item, os::MouseButton::Right);
                harness.ClickAt(harness.ScreenPoint(d.m_hWnd, os::POINT{5, 5}));
                CUIMenuItemState state;
                // The dialog fills the state through the pointer in the last argument. SendMessage
                // returns only after the message is handled, so a local variable is enough.
                os::SendMessage(d.m_hWnd, CUIMenuOwner::kQueryMessage, CNDialogEvent::kDeleteCommand, os::LPARAM(&state));
                deleteEnabled.push_back(state.enabled);
            }
            os::SendMessage(d.m_hWnd, CUIMenuOwner::kExecuteMessage, CNDialogEvent::kDeleteCommand, 0);
            EXPECT_EQ(Item(d, L"OnMouseOver")->icon, CNDialogEvent::kPlainIcon);
            EXPECT_EQ(d.NameEdit()->GetText(), L"");
            // The deletion has already reached the model: although the dialog is cancelled, the
            // map is empty and the title is marked afterwards.
            os::SendMessage(d.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
        });
        EXPECT_EQ(deleteEnabled, (std::vector<int>{0, 1}));
        EXPECT_EQ(Said().back(), L"确定要删除事件？事件一旦删除将无法恢复！");
        EXPECT_TRUE(div_->jsEvents.empty());
        EXPECT_TRUE(TitleMarked());
    });
}

TEST_F(ElementEventsTest, TheChooserTakesATypedNameAndNeverListsTheExcludedOne)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        CNDialogSelectEventName dialog({L"click", L"Load", L"mouseover"});
        // The spaces and the lower case are deliberate: " load " still has to take "Load" out of
        // the list, so only click and mouseover are offered.
        dialog.SetExcluded(L" load ");
        std::vector<std::wstring> offered;
        // Queued before RunModal, which does not return until the dialog ends. The condition tests
        // the handle first, as there is no window to ask about until RunModal has made one.
        harness.WhenIdle(
            [&] {
                for (const CUIDropOption& option : dialog.NameEdit()->GetOptions())
                    offered.push_back(option.text);
                // This name is not among the offered ones; the field takes free text too.
                dialog.NameEdit()->SetText(L"custom", true);
                harness.Advance(kApartMs);
                harness.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
            },
            [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        EXPECT_EQ(dialog.RunModal(true), os::IDOK);
        EXPECT_EQ(offered, (std::vector<std::wstring>{L"click", L"mouseover"}));
        EXPECT_EQ(dialog.GetName(), L"custom");
    });
}

TEST_F(ElementEventsTest, PictureOfAnElementWithTwoHandlers)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(window, true);
        ScriptEventRecord click;
        click.name = L"click";
        click.functionName = L"openMenu";
        click.script = L"menu.show();";
        click.scripts = {L"/scripts/menu.js"};
        div_->jsEvents[L"click"] = click;
        // A copy, so both handlers share the script and the script file and differ only in event
        // and function name.
        ScriptEventRecord focus = click;
        focus.name = L"focus";
        focus.functionName = L"lightUp";
        div_->jsEvents[L"focus"] = focus;
        OpenEvents(window, [&](CNDialogEvent& d) {
            harness.Pump();
            EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "element-events", {8, 400}));
            // Cancelled here so that OpenEvents finds the dialog ended and does not click OK.
            os::SendMessage(d.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
        });
    });
}

TEST_F(ElementEventsTest, TheSavedPageRunsTheHandlerAndCarriesTheTransition)
{
    SITE_REQUIRE_TOOL("php");
    SITE_REQUIRE_TOOL("chromium");
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg& window) {
        OpenPage(window, true);
        // As a new project has it: jQuery in the site and referenced by
        // every page.
        fs::create_directories(SiteFolder() / "scripts");
        // The folder has to exist before this copy, which throws if it fails.
        fs::copy_file("/usr/share/javascript/jquery/jquery.min.js", SiteFolder() / "scripts" / "jquery.min.js");
        project_->Model().referencedFiles.push_back(L"/scripts/jquery.min.js");
        OpenEvents(window, [&](CNDialogEvent& d) {
            ClickItem(d, L"OnClick");
            d.NameEdit()->SetText(L"markClicked", true);
            d.ScriptArea()->SetText(L"document.body.setAttribute('data-clicked', 'yes');");
        });
        ASSERT_EQ(div_->jsEvents.count(L"click"), 1u);
        // Put straight into the model, bypassing any dialog. The values come back at the end as
        // computed style: opacity, 0.5s, ease and 0.1s.
        div_->transitions = std::make_unique<std::vector<TransitionRecord>>(
            std::vector<TransitionRecord>{{L"fade", L"opacity", 0.5f, L"ease", 0.1f}});
        window.GetHead().RunCommand(kCmdSave);
        harness.Pump();
    });

    fs::path folder = project_->PageFile(L"page.qel").parent_path().parent_path();
    fs::path html;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == "page.html")
            html = entry.path();
    ASSERT_FALSE(html.empty()) << "no page.html under " << folder;
    // click() runs the handlers before it returns, so data-clicked is already set when the next
    // lines read it. The results go into a pre element because the dumped document is all the test
    // gets back from the browser.
    const std::string probe = R"(<script type="text/javascript">
window.addEventListener('load', function () {
  var div = document.getElementById('probeDiv');
  div.click();
  var s = getComputedStyle(div);
  var pre = document.createElement('pre');
  pre.id = 'probe';
  pre.textContent = [document.body.getAttribute('data-clicked'), s.transitionProperty, s.transitionDuration,
                     s.transitionTimingFunction, s.transitionDelay].join(';');
  document.body.appendChild(pre);
});
</script>
)";
    std::string probed = ReadText(html);
    // Inserting at npos would throw, so a page without a closing body tag, or one that could not
    // be read, has to stop here.
    ASSERT_NE(probed.rfind("</body>"), std::string::npos);
    probed.insert(probed.rfind("</body>"), probe);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server is asked for it. The probe is a copy beside the page, which itself stays as it was
    // saved.
    std::ofstream(html.parent_path() / "probe.html", std::ios::binary) << probed;
    tavrotest::PhpServer server(html.parent_path());
    ASSERT_TRUE(server.Ready());
    // The dump shows the document after its scripts have run, which is how the added pre element
    // gets into the output.
    const std::string dom = tavrotest::RunChromium(folder, "--window-size=800,600 --virtual-time-budget=3000 --dump-dom",
                                                   server.Url("/probe.html"));
    std::smatch found;
    // The probe's own source is in the dump too, but it never spells out this tag, so only the
    // element it built can match.
    ASSERT_TRUE(std::regex_search(dom, found, std::regex("<pre id=\"probe\">([^<]*)</pre>"))) << dom;
    EXPECT_EQ(found[1].str(), "yes;opacity;0.5s;ease;0.1s") << probed;
}

}
