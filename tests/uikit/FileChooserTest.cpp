// The program's own file and folder chooser, reached through os::ChooseFile
// and driven as a user would: folders first, hidden entries and files the
// filter refuses left out, a double click to go in, the parent button to go
// back, OK or Cancel.
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/ScreenPicture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "uikit/base/CUIFileChooser.h"
#include "uikit/base/CUIText.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITreeCtrl.h"
#include "uikit/controls/TreeItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace file_chooser_test {

// Rectangles leave out their right and bottom edges, so the rounded down middle lies inside any
// that is not empty.
os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The chooser runs its own loop inside os::ChooseFile, so a test hands its clicks to Choose() as
// steps and compares what they noted after the call returns.
class FileChooserTest : public testing::Test {
protected:
    // Members are ready before this body runs, so the folder exists. The tree has one entry for
    // each rule: a hidden folder, a file the filter refuses, and an extension in capitals that
    // "*.snx" must still accept.
    FileChooserTest()
    {
        for (const char* folder : {"a/sub", "b", ".hidden"})
            fs::create_directories(root_ / folder);
        for (const char* file : {"a/Site.SNX", "a/notes.txt", "top.snx"})
            tavrotest::WriteFileBytes(root_ / file, "x");
        CUIFileChooser::InstallChooserHandler();
    }
    // The handler is global, so it is taken out again and a later test does not open this chooser
    // by chance.
    ~FileChooserTest() override { os::SetFileChooserHandler(nullptr); }

    // The chooser that is open now.
    CUIFileChooser* Open() const
    {
        // Null when no window is active or the active one is something else. Choose() relies on
        // that to wait for the chooser.
        return dynamic_cast<CUIFileChooser*>(os::CWnd::FromHandlePermanent(os::GetActiveWindow()));
    }

    // Covers the top level of the list, which is the content of the folder shown. Folder texts end
    // in a slash, while FindEntry() is given the name without it.
    static std::vector<std::wstring> Shown(const CUIFileChooser& chooser)
    {
        std::vector<std::wstring> texts;
        for (const TreeItem* item : chooser.GetEntries()->GetRoots())
            texts.push_back(item->text);
        return texts;
    }

    void ClickEntry(CUIFileChooser& chooser, const std::wstring& name, bool twice)
    {
        // Looked up anew for each click, because entering a folder replaces the entries and an
        // item kept from before may be gone.
        const TreeItem* item = chooser.FindEntry(name);
        ASSERT_NE(item, nullptr) << name;
        // Moves the clock on, so this click is not paired with the one before it into a double
        // click.
        harness_.Advance(1000);
        if (twice)
            harness_.DoubleClick(chooser.GetEntries()->GetSafeHwnd(), Centre(item->rowRect));
        else
            harness_.Click(chooser.GetEntries()->GetSafeHwnd(), Centre(item->rowRect));
    }

    // The steps have to end the dialog by OK, Cancel or taking a file, since ChooseFile returns
    // only then. The choice is a copy, so setting the start folder leaves the caller's object as
    // it was.
    std::optional<std::wstring> Choose(os::FileChoice choice, std::function<void(CUIFileChooser&)> steps)
    {
        choice.startFolder = root_.Path().wstring();
        // Queued before ChooseFile, which blocks until the dialog ends. The second function holds
        // the steps back until the chooser is the active window. Capturing by reference works
        // because they run before this function returns.
        harness_.WhenIdle([&] { steps(*Open()); }, [&] { return Open() != nullptr; });
        return os::ChooseFile(choice);
    }

    // Declared before the harness, so the folder is removed after the harness has gone.
    tavrotest::TempDir root_;
    os::TestHarness harness_;
};

TEST_F(FileChooserTest, AFileIsTakenFromAFolderEnteredByDoubleClick)
{
    os::FileChoice choice;
    choice.filters = {{L"项目文件", L"*.snx"}};
    std::vector<std::wstring> top, inside;
    const auto chosen = Choose(choice, [&](CUIFileChooser& chooser) {
        top = Shown(chooser);
        ClickEntry(chooser, L"a", true);
        inside = Shown(chooser);
        harness_.Pump();
        // Below the folder line, which names a different folder each run.
        os::RECT listArea = chooser.GetWindowRect();
        listArea.top += 66;
        EXPECT_TRUE(tavrotest::ScreenMatchesGolden("uikit", "file_chooser", {8, 300}, listArea));
        harness_.Pump();
        ClickEntry(chooser, L"Site.SNX", false);
        // OK and Cancel are clicked as areas of the chooser's own window, unlike the parent
        // button, which is a window of its own found by its id.
        harness_.Click(chooser.m_hWnd, Centre(chooser.OkRect()));
    });
    // Folders come first, the hidden one is missing, and in the second list notes.txt is refused
    // while Site.SNX passes in spite of its case.
    EXPECT_EQ(top, (std::vector<std::wstring>{L"a/", L"b/", L"top.snx"}));
    EXPECT_EQ(inside, (std::vector<std::wstring>{L"sub/", L"Site.SNX"}));
    EXPECT_EQ(chosen, (root_ / "a" / "Site.SNX").wstring());
}

TEST_F(FileChooserTest, AFolderIsTheSelectedOneOrTheOneShown)
{
    os::FileChoice choice;
    choice.kind = os::FileChoice::Kind::Folder;
    std::vector<std::wstring> shown;
    const auto selected = Choose(choice, [&](CUIFileChooser& chooser) {
        shown = Shown(chooser);
        ClickEntry(chooser, L"b", false);
        harness_.Click(chooser.m_hWnd, Centre(chooser.OkRect()));
    });
    // When choosing a folder no files are listed, so top.snx is absent.
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"a/", L"b/"}));
    EXPECT_EQ(selected, (root_ / "b").wstring());

    const auto parent = Choose(choice, [&](CUIFileChooser& chooser) {
        // After going up nothing is selected, so OK takes the folder shown, the parent of the
        // start folder.
        harness_.Click(harness_.FindById(chooser.m_hWnd, CUIFileChooser::kUpButtonId));
        harness_.Advance(1000);
        harness_.Click(chooser.m_hWnd, Centre(chooser.OkRect()));
    });
    EXPECT_EQ(parent, root_.Path().parent_path().wstring());
}

TEST_F(FileChooserTest, CancelChoosesNothing)
{
    const auto chosen = Choose({}, [&](CUIFileChooser& chooser) {
        harness_.Click(chooser.m_hWnd, Centre(chooser.CancelRect()));
    });
    // Cancelling gives no value at all, which callers can tell from an empty path.
    EXPECT_EQ(chosen, std::nullopt);
}

// The location field has the focus with the folder's path selected, so a
// typed path replaces it; Enter goes there: a folder is shown, a file is
// taken, and a path that leads nowhere is said so and left to mend.
TEST_F(FileChooserTest, APathTypedIntoTheLocationFieldIsGoneTo)
{
    // Makes "~" stand for the test folder, so that "~/a/Site.SNX" leads to the same file as the
    // full path.
    tavrotest::ScopedEnv home("HOME", root_.Path().string());
    tavrotest::ScriptedPrompts prompts;
    os::FileChoice choice;
    choice.filters = {{L"项目文件", L"*.snx"}};
    // A case either takes a file, and then shownAfter is empty, or leaves the dialog open in the
    // folder named. In "a/sub/.." the last part is resolved, so the folder shown is a, not a path
    // still holding the dots.
    struct Case {
        std::wstring typed;
        std::optional<std::wstring> chosen;  // nothing: the dialog stays
        fs::path shownAfter;
    };
    const std::wstring file = (root_ / "a" / "Site.SNX").wstring();
    const std::vector<Case> cases = {
        {L"a", std::nullopt, root_ / "a"},
        {L"a/sub/..", std::nullopt, root_ / "a"},
        {(root_ / "b").wstring(), std::nullopt, root_ / "b"},
        {L"a/Site.SNX", file, {}},
        {file, file, {}},
        {L"~/a/Site.SNX", file, {}},
        // A file the filter hides is still taken when its name is typed.
        {L"a/notes.txt", (root_ / "a" / "notes.txt").wstring(), {}},
        {L"nothing-here", std::nullopt, root_.Path()},
    };
    for (const Case& c : cases) {
        // Stays empty when a file is taken, because the steps return before setting it; this
        // matches the empty shownAfter of those cases.
        fs::path shown;
        bool focusedOnFolder = false;
        const auto chosen = Choose(choice, [&](CUIFileChooser& chooser) {
            harness_.Pump();
            const CUIEdit& location = *chooser.GetLocation();
            // Noted before typing and checked after the dialog has closed. The typed path replaces
            // the old one without any key to select it, so this starting state matters.
            focusedOnFolder = harness_.Focus() == location.m_hWnd &&
                                     location.GetText() == root_.Path().wstring();
            harness_.Type(c.typed);
            harness_.PressKey(os::VK_RETURN);
            harness_.Pump();
            // A file taken ends the chooser; its window stays until its loop returns.
            if (chooser.GetChosen())
                return;
            // Read before Cancel, while the chooser still shows where the typed path led. For the
            // path that does not exist this is the start folder, unchanged.
            shown = chooser.GetFolder();
            harness_.Click(chooser.m_hWnd, Centre(chooser.CancelRect()));
        });
        EXPECT_TRUE(focusedOnFolder) << os::ToUtf8(c.typed);
        EXPECT_EQ(chosen, c.chosen) << os::ToUtf8(c.typed);
        EXPECT_EQ(shown, c.shownAfter) << os::ToUtf8(c.typed);
    }
    // One message for all eight cases together: the paths that lead somewhere must not cause any.
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"找不到路径：nothing-here"});
}

// A label that shows its pattern already is not followed by it again.
TEST_F(FileChooserTest, TheFilterLineNamesEachPatternOnce)
{
    struct Case {
        std::vector<os::FileFilter> filters;
        std::wstring line;
    };
    // The pattern is added in brackets when the label lacks it, and several filters are joined by
    // a semicolon and a blank. In the last case the first label already holds "*.qel", so just the
    // second gains its "(*)".
    const std::vector<Case> cases = {
        {{{L"Sitevane format(*.snx)", L"*.snx"}}, L"Sitevane format(*.snx)"},
        {{{L"项目文件", L"*.snx"}}, L"项目文件 (*.snx)"},
        {{{L"页面(*.qel)", L"*.qel"}, {L"所有文件", L"*"}}, L"页面(*.qel); 所有文件 (*)"},
    };
    for (const Case& c : cases) {
        os::FileChoice choice;
        choice.filters = c.filters;
        std::wstring shown;
        Choose(choice, [&](CUIFileChooser& chooser) {
            auto* line = dynamic_cast<CUIText*>(
                os::CWnd::FromHandlePermanent(harness_.FindById(chooser.m_hWnd, CUIFileChooser::kFilterTextId)));
            ASSERT_NE(line, nullptr);
            // Copied out, because the text control goes away with the chooser before the
            // comparison below.
            shown = line->GetText();
            harness_.Click(chooser.m_hWnd, Centre(chooser.CancelRect()));
        });
        EXPECT_EQ(shown, c.line);
    }
}

// Just the last extension counts, so "a.snx.txt" fails "*.snx", and a name needs something before
// it, so ".snx" fails too. "*.*" accepts even a name without a dot. With several patterns one
// match is enough, and the empty piece after a trailing semicolon matches nothing: "a.tqel" fails
// "*.qel;".
TEST(FileFilterMatching, ExtensionsIgnoreCase)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* pattern;
        bool passes;
    } cases[] = {
        {L"a.snx", L"*.snx", true}, {L"A.SNX", L"*.snx", true}, {L".snx", L"*.snx", false},
        {L"a.snx.txt", L"*.snx", false}, {L"a.txt", L"*", true}, {L"a", L"*.*", true},
        {L"a.tqel", L"*.qel;*.tqel;*.mqel", true}, {L"A.MQEL", L"*.qel;*.tqel;*.mqel", true},
        {L"a.qel", L"*.qel;*.tqel;*.mqel", true}, {L"a.xqel", L"*.qel;*.tqel;*.mqel", false},
        {L"a.qel.txt", L"*.qel;*.tqel", false}, {L"a.tqel", L"*.qel;", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::MatchesFilter(c.name, c.pattern), c.passes) << c.name << " " << c.pattern;
}

}
